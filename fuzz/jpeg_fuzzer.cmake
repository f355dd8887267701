korrin_fuzzer(jpeg DEPS korrin_codec_jpeg SEEDS testdata:jpeg testdata:bad tests/fixtures/fuzz/jpeg tests/fixtures/orientation)
