#!/bin/sh
# Renders a printed PDF for the printer tests, which run under Wine and cannot read PDFs
# themselves: pdfinfo's report, every page at 300 dots per inch as PPM (for the pixel checks)
# and as PNG (to look at), then a status file the Windows side waits for.
#   pdf_pages.sh PDF OUTPUT_PREFIX STATUS_FILE
pdf="$1"
out="$2"
status="$3"
if pdfinfo "$pdf" >"$out.info" 2>&1 &&
   pdftoppm -r 300 "$pdf" "$out" 2>>"$out.info" &&
   pdftoppm -r 300 -png "$pdf" "$out" 2>>"$out.info"; then
  echo ok >"$status.tmp"
else
  echo fail >"$status.tmp"
fi
mv "$status.tmp" "$status"
