korrin_fuzzer(webp DEPS korrin_codec_webp SEEDS tests/fixtures/modern)
