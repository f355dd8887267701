korrin_fuzzer(pcx DEPS korrin_codec_pcx SEEDS testdata:pcx testdata:bad tests/fixtures/layouts)
