korrin_fuzzer(image_probe DEPS korrin_imagelib_probe SEEDS testdata:jpeg testdata:png testdata:tiff testdata:gif testdata:bmp testdata:tga testdata:bad)
