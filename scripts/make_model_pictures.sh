#!/bin/sh
# Draws the pictures that stand beside the output plug-ins' pages. Needs ImageMagick.
set -eu
cd "$(dirname "$0")/../data"

# A roll plotter with a drawing coming out of it: file, caption, colour.
draw() {
    convert -size 101x300 "xc:$3" +antialias \
        -fill '#37474f' -draw 'rectangle 16,92 20,150 rectangle 80,92 84,150' \
        -draw 'rectangle 10,148 26,151 rectangle 74,148 90,151' \
        -fill '#eceff1' -draw 'roundrectangle 8,58 92,94 5,5' \
        -fill '#37474f' -draw 'rectangle 20,79 80,83' \
        -fill '#66bb6a' -draw 'rectangle 78,65 85,69' \
        -fill white -draw 'rectangle 25,82 75,136' \
        -fill none -stroke "$3" -draw 'rectangle 30,88 70,131 rectangle 54,122 70,131' \
        -draw 'circle 48,104 48,94 line 34,104 62,104 line 48,91 48,118' \
        -stroke none -fill white -font Liberation-Sans-Bold -pointsize 15 -gravity north \
        -annotate +0+172 "$2" -colors 64 -type Palette -compress RLE "BMP3:$1"
}

draw Q210.BMP 'Raster' '#455a9e'
draw KLVG4.BMP 'KLV' '#455a9e'
draw Q230.BMP 'Q230' '#2e7d8a'
draw Q250.BMP 'Q250' '#2e7d8a'
draw HPGL.BMP 'HP-GL/2' '#5c7f4a'
draw V305.BMP 'PostScript' '#9c5b4d'
draw Xerox8830.BMP 'Network' '#6d5c96'
for model in 120 130 150 156; do
    draw "klv$model.bmp" "KLV$model" '#3f6b8f'
done
