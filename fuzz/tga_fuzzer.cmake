korrin_fuzzer(tga DEPS korrin_codec_tga SEEDS testdata:tga testdata:bad tests/fixtures/layouts)
