korrin_fuzzer(gif DEPS korrin_codec_gif SEEDS testdata:gif testdata:bad)
