korrin_fuzzer(bmp DEPS korrin_codec_bmp SEEDS testdata:bmp testdata:bad tests/fixtures/layouts)
