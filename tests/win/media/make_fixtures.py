#!/usr/bin/env python3
"""Makes the sound and video files the media tests play, into the folder given:

  gong.wav     0.5 s of 880 Hz      lang.wav   10 s of 440 Hz      ton.nwa  3 s of 440 Hz (a
  wave file under an extension the test prefix maps to the MCI wave device)
  film.avi     64 x 48 uncompressed 32-bit frames, 10 per second, 20 frames in one colour, with a
               2 s 440 Hz sound track
  kaputt.avi   a RIFF AVI header followed by nothing an AVI reader can use
  musik.mid    one note lasting 2 s

All sounds are 22 050 Hz, mono, 16-bit. Written only when missing or older than this script.
"""
import math
import os
import struct
import sys

RATE = 22050
# The frame colour as blue, green, red: on the screen RGB(224, 128, 32).
FRAME_BGRA = bytes((0x20, 0x80, 0xE0, 0x00))


def sine(seconds, frequency, amplitude=0.5):
    count = int(round(seconds * RATE))
    return b"".join(struct.pack("<h", int(amplitude * 32767 * math.sin(2 * math.pi * frequency * i / RATE)))
                    for i in range(count))


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def wave_format():
    # PCM, mono, 22 050 Hz, 44 100 bytes per second, block of 2 bytes, 16 bits.
    return struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)


def wave_file(samples):
    return chunk(b"RIFF", b"WAVE" + chunk(b"fmt ", wave_format()) + chunk(b"data", samples))


def avi_file(frames=20, fps=10, width=64, height=48):
    frame = FRAME_BGRA * (width * height)
    audio_per_frame = RATE // fps
    audio = sine(frames / fps, 440)
    main_header = struct.pack("<IIIIIIIIII4I", 1000000 // fps, len(frame) * fps + RATE * 2, 0, 0x10, frames, 0, 2,
                              len(frame), width, height, 0, 0, 0, 0)
    video_header = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, fps, 0, frames, len(frame),
                               0xFFFFFFFF, 0, 0, 0, width, height)
    bitmap_info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(frame), 0, 0, 0, 0)
    audio_header = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"auds", b"\0\0\0\0", 0, 0, 0, 0, 1, RATE, 0, len(audio) // 2,
                               audio_per_frame * 2, 0xFFFFFFFF, 2, 0, 0, 0, 0)
    header_list = b"hdrl" + chunk(b"avih", main_header) \
        + chunk(b"LIST", b"strl" + chunk(b"strh", video_header) + chunk(b"strf", bitmap_info)) \
        + chunk(b"LIST", b"strl" + chunk(b"strh", audio_header) + chunk(b"strf", wave_format() + b"\0\0"))
    movie = b"movi"
    index = b""
    for n in range(frames):
        for fourcc, data, flags in ((b"00db", frame, 0x10),
                                    (b"01wb", audio[n * audio_per_frame * 2:(n + 1) * audio_per_frame * 2], 0x10)):
            # Offsets count from the "movi" word.
            index += struct.pack("<4sIII", fourcc, flags, len(movie), len(data))
            movie += chunk(fourcc, data)
    return chunk(b"RIFF", b"AVI " + chunk(b"LIST", header_list) + chunk(b"LIST", movie) + chunk(b"idx1", index))


def midi_file():
    # Format 0, one track, 480 ticks per quarter at the default 120 beats per minute: 1920 ticks
    # are 2 s. Middle C on, 1920 ticks later off, end of track.
    def variable(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, (value & 0x7F) | 0x80)
            value >>= 7
        return bytes(out)
    track = b"\x00\x90\x3C\x60" + variable(1920) + b"\x80\x3C\x40" + b"\x00\xFF\x2F\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        "gong.wav": lambda: wave_file(sine(0.5, 880)),
        "lang.wav": lambda: wave_file(sine(10, 440)),
        "ton.nwa": lambda: wave_file(sine(3, 440)),
        "film.avi": avi_file,
        "kaputt.avi": lambda: b"RIFF" + struct.pack("<I", 4000) + b"AVI LIST" + b"\x7F" * 64,
        "musik.mid": midi_file,
    }
    made_at = os.path.getmtime(__file__)
    for name, make in files.items():
        path = os.path.join(folder, name)
        if os.path.exists(path) and os.path.getmtime(path) >= made_at:
            continue
        with open(path + ".tmp", "wb") as out:
            out.write(make())
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
