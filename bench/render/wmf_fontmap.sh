# Sourced by the scripts here: writes a font map that lets the independent
# renderer (wmf2gd) draw its 13 standard faces with the DejaVu fonts already
# on the machine, and sets WMF2GD_FONTS to its options.
fontdir=/usr/share/fonts/truetype/dejavu
fontmap=$(mktemp)
{
  echo "/Times-Roman ($fontdir/DejaVuSerif.ttf) ;"
  echo "/Times-Italic ($fontdir/DejaVuSerif-Italic.ttf) ;"
  echo "/Times-Bold ($fontdir/DejaVuSerif-Bold.ttf) ;"
  echo "/Times-BoldItalic ($fontdir/DejaVuSerif-BoldItalic.ttf) ;"
  echo "/Helvetica ($fontdir/DejaVuSans.ttf) ;"
  echo "/Helvetica-Oblique ($fontdir/DejaVuSans-Oblique.ttf) ;"
  echo "/Helvetica-Bold ($fontdir/DejaVuSans-Bold.ttf) ;"
  echo "/Helvetica-BoldOblique ($fontdir/DejaVuSans-BoldOblique.ttf) ;"
  echo "/Courier ($fontdir/DejaVuSansMono.ttf) ;"
  echo "/Courier-Oblique ($fontdir/DejaVuSansMono-Oblique.ttf) ;"
  echo "/Courier-Bold ($fontdir/DejaVuSansMono-Bold.ttf) ;"
  echo "/Courier-BoldOblique ($fontdir/DejaVuSansMono-BoldOblique.ttf) ;"
  echo "/Symbol ($fontdir/DejaVuSans.ttf) ;"
} >"$fontmap"
WMF2GD_FONTS="--wmf-gs-fontmap=$fontmap --wmf-fontdir=$fontdir"
