korrin_fuzzer(tiff DEPS korrin_codec_tiff SEEDS testdata:tiff testdata:bad tests/fixtures/fuzz/tiff tests/fixtures/orientation)
