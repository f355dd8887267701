korrin_fuzzer(png DEPS korrin_codec_png SEEDS testdata:png testdata:bad tests/fixtures/fuzz/png)
