// The sealed format's writer and reader as a program, for the tests that
// check them against the second implementation (sealed_reference.py):
//   protect_sealed_tool seal PASSWORD_FILE IN OUT NAME TYPE AUTHOR OPS MEMORY_KIB SHIFT
//   protect_sealed_tool open PASSWORD_FILE IN OUT
// `open` prints the name, type and author, one a line, and exits 2 for a
// wrong password, 3 for a damaged file and 4 for anything else refused.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "protect/sealed/sealed_stream.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileSink final : public sealed::OpenedSink {
 public:
  explicit FileSink(std::FILE* f) : f_(f) {}
  sealed::Status Begin(const sealed::Metadata& m, std::uint64_t) override {
    metadata = m;
    return sealed::Status::Ok;
  }
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    return std::fwrite(data, 1, size, f_) == size ? sealed::Status::Ok
                                                  : sealed::Status::WriteFailed;
  }
  sealed::Metadata metadata;

 private:
  std::FILE* f_;
};

int Fail(sealed::Status status) {
  std::fprintf(stderr, "%s\n", sealed::StatusText(status));
  switch (status) {
    case sealed::Status::WrongPassword: return 2;
    case sealed::Status::Damaged: return 3;
    default: return 4;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "seal" && argc == 11) || (mode == "open" && argc == 5))) {
    std::fprintf(stderr, "usage: see the source\n");
    return 64;
  }
  const std::string password = ReadAll(argv[2]);
  const int in = ::open(argv[3], O_RDONLY | O_CLOEXEC);
  std::FILE* out = std::fopen(argv[4], "wb");
  if (in < 0 || out == nullptr) return 5;
  const sealed::FileSource source(in);
  FileSink sink(out);
  sealed::Status status;
  if (mode == "seal") {
    sealed::MasterKey key;
    status = sealed::MasterKey::DeriveNew(password,
                                          {static_cast<std::uint32_t>(std::stoul(argv[8])),
                                           static_cast<std::uint32_t>(std::stoul(argv[9]))},
                                          key);
    sealed::Options options;
    options.chunkShift = std::stoi(argv[10]);
    if (status == sealed::Status::Ok) {
      status = sealed::Seal(key, {argv[5], argv[6], argv[7]}, source, sink, options);
    }
  } else {
    status = sealed::OpenWithPassword(password, source, sink);
    if (status == sealed::Status::Ok) {
      std::printf("%s\n%s\n%s\n", sink.metadata.name.c_str(), sink.metadata.type.c_str(),
                  sink.metadata.author.c_str());
    }
  }
  ::close(in);
  if (std::fclose(out) != 0 && status == sealed::Status::Ok) status = sealed::Status::WriteFailed;
  return status == sealed::Status::Ok ? 0 : Fail(status);
}
