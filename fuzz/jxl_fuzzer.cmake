korrin_fuzzer(jxl DEPS korrin_codec_jxl SEEDS tests/fixtures/modern)
