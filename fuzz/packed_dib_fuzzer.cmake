korrin_fuzzer(packed_dib DEPS korrin_imagelib_process SEEDS testdata:bmp testdata:bad)
