korrin_fuzzer(avif DEPS korrin_codec_avif SEEDS tests/fixtures/modern)
