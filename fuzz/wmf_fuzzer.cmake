korrin_fuzzer(wmf DEPS korrin_imagelib_render SEEDS testdata:wmf testdata:bad)
