// krn starts without Qt Gui and draws metafiles through the graphics module
// it loads beside itself; a krn without its module says so and converts
// everything that needs none.
#include <cstdio>
#include <cstdlib>

#include "tests/cli/tool_fixture.h"
#include "tests/support/render_wmf_builder.h"

namespace tooltest {
namespace {

using KrnGraphicsModuleTest = ToolTest;

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

TEST_F(KrnGraphicsModuleTest, TheToolNeedsNoQtGuiAndDrawsMetafilesThroughTheModule) {
  const std::string dynamic = Output("readelf -d '" KORRIN_KRN_TOOL "'");
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << "readelf could not read krn";
  EXPECT_EQ(dynamic.find("libQt6Gui"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libQt6Widgets"), std::string::npos) << dynamic;

  KORRIN_REQUIRE_TESTDATA();
  const std::string source = Corpus("wmf/libwmf-sample.wmf");
  const ToolRun convert = Tool({"convert", source, Out("sample.bmp")});
  ASSERT_EQ(convert.status, 0) << convert.err;
  // The test program draws the metafile in its own process.
  const Decoded inProcess = Decode(source);
  ASSERT_EQ(inProcess.error, kErrNone);
  const Decoded throughModule = Decode(Out("sample.bmp"));
  EXPECT_EQ(throughModule.width, inProcess.width);
  EXPECT_EQ(throughModule.height, inProcess.height);
  EXPECT_EQ(throughModule.rgb, inProcess.rgb);
}

TEST_F(KrnGraphicsModuleTest, WithoutItsModuleTheToolSaysSoAndConvertsWhatNeedsNone) {
  // A copy of krn in a folder of its own finds no module beside it, nor in
  // the installation's folder from there.
  const std::string tool = Dir("alone/bin/krn");
  fs::create_directories(Dir("alone/bin"));
  fs::copy_file(KORRIN_KRN_TOOL, tool);
  wmfbuild::WriteFile(In("drawing.wmf"), wmfbuild::Metafile().Bytes());
  const std::string err = File("err.txt");
  const int drawn = std::system(("'" + tool + "' convert '" + In("drawing.wmf") + "' '" +
                                 Out("drawing.bmp") + "' 2>'" + err + "'")
                                    .c_str());
  EXPECT_NE(drawn, 0);
  EXPECT_FALSE(fs::exists(Out("drawing.bmp")));
  EXPECT_NE(Bytes(err).find("the graphics module that metafiles"), std::string::npos) << Bytes(err);

  const std::string bmp = In("plain.bmp");
  {
    CImageObject image;
    ASSERT_EQ(image.CreateBlank(3, 2), kErrNone);
    ASSERT_EQ(image.SaveFile(bmp, kImageTypeBmp, PasswordKey(), KrnFileId()), kErrNone);
  }
  EXPECT_EQ(
      std::system(("'" + tool + "' convert '" + bmp + "' '" + Out("plain.png") + "'").c_str()), 0);
  EXPECT_EQ(Decode(Out("plain.png")).width, 3);
}

}  // namespace
}  // namespace tooltest
