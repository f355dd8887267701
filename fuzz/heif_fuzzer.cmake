korrin_fuzzer(heif DEPS korrin_codec_heif SEEDS tests/fixtures/modern)
