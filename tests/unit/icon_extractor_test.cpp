// The icon extractor over resources built here: the ICO layout of each entry
// and image, group names, existing files, PNG images, and what is left when
// reading or writing fails.
#include <gtest/gtest.h>

#include "base/text.h"
#include "icons/icon_extractor.h"
#include "unit/icon_doubles.h"

namespace corvel::icons {
namespace {

using fake::BitmapImage;
using fake::ByteVector;
using fake::EntryOf;
using fake::Get16;
using fake::GroupDirectory;
using fake::GroupDirectoryOf;
using fake::IcoEntry;
using fake::MemoryFiles;
using fake::ModuleTables;
using fake::PngImage;
using fake::TableLoader;

// Each run reads its groups from this path and, unless a folder is passed, writes beside it into
// kFolder, so every expected file path below is kFolder plus the group name plus ".ico".
const std::wstring kSource = L"C:\\Apps\\tool.exe";
const std::wstring kFolder = L"C:\\Apps\\";

// One extraction's setup: the loader holds the module tables a test fills in, and files records
// what the extractor creates, writes and removes, so a test can inspect both after Extract
// returns.
struct Scene {
  TableLoader loader;
  MemoryFiles files;
  ExtractResult Extract(const IconProgress& progress = {}) {
    return ExtractIconGroups(loader, files, kSource, progress);
  }
  // Uses at(), so a file the extractor did not create throws and fails the test instead of
  // comparing against an empty vector.
  const ByteVector& File(const std::wstring& name) { return files.files.at(kFolder + name); }
};

// The image as it must stand in the file: bytes 20-23 of a bitmap as 0.
ByteVector AsWritten(ByteVector image) {
  // Only bitmap images go through here; PNG images are compared untouched, so a PNG must never be
  // passed.
  for (int i = 20; i < 24; ++i) image[i] = 0;
  return image;
}
// Precondition: from + size must not exceed b.size(); the iterators are not checked.
ByteVector Slice(const ByteVector& b, std::size_t from, std::size_t size) {
  return ByteVector(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + size));
}

TEST(IconExtractor, MainIconWithTwoImages) {
  // The last argument is the bitmap's data size, so the two images differ in length and a mixed-up
  // offset or length shows in the slices below.
  const ByteVector big = BitmapImage(32, 32, 8, 1, 1024 + 1024 + 128);
  const ByteVector small = BitmapImage(16, 16, 8, 1, 256 + 256 + 64);
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Text(L"MAINICON"), GroupDirectory({7, 3})}},
                                 .images = {{7, big}, {3, small}}};
  const ExtractResult result = run.Extract();
  EXPECT_EQ(result.status, ExtractResult::Status::Done);
  EXPECT_TRUE(result.ran());
  EXPECT_EQ(ExtractMessage(result, 1), L"");

  const ByteVector& ico = run.File(L"MAINICON.ico");
  // 6 bytes of header plus one 16-byte entry per image (2 × 16 = 32), then the two images back to
  // back with nothing between or after.
  ASSERT_EQ(ico.size(), 6 + 32 + big.size() + small.size());
  // Reserved 0, type 1, count 2, each as a little-endian 16-bit value.
  EXPECT_EQ(Slice(ico, 0, 6), (ByteVector{0, 0, 1, 0, 2, 0}));
  const auto b = static_cast<std::uint32_t>(big.size()), s = static_cast<std::uint32_t>(small.size());
  // The first image starts right after the header and entries: 6 + 2 × 16 = 38; the second starts
  // b bytes later.
  EXPECT_EQ(EntryOf(ico, 0), (IcoEntry{32, 32, 0, 0, 1, 8, b, 38}));
  EXPECT_EQ(EntryOf(ico, 1), (IcoEntry{16, 16, 0, 0, 1, 8, s, 38 + b}));
  EXPECT_EQ(Slice(ico, 38, big.size()), AsWritten(big));
  EXPECT_EQ(Slice(ico, 38 + big.size(), small.size()), AsWritten(small));
  // The image-size field is zeroed in the file only.
  EXPECT_EQ(run.loader.last->ImageNow(7), big);
  EXPECT_EQ(run.loader.last->ImageNow(3), small);
}

// Each entry comes from its image's own header, whatever the group directory says.
TEST(IconExtractor, EntryFieldsFromTheImageHeader) {
  struct Case {
    const char* what;
    ByteVector image;
    // Fields are width, height, colour count, reserved, planes, bit depth, byte count, offset; the
    // colour count is 2 to the power of planes × depth when that is below 256, else 0: 4 bits
    // gives 16, 2 × 2 bits gives 16, 7 bits gives 128, 8 bits and up give 0.
    IcoEntry expected;  // bytes and offset left 0: filled below
  };
  // Width and height go into one byte: 256 becomes 0 and 300 becomes 300 & 0xFF = 44; the case's
  // header height of 41 covers image and mask and is halved to 20; 0 planes makes 2^0 = 1 colour.
  const Case cases[] = {
      {"4-bit: 16 colours", BitmapImage(32, 32, 4), {32, 32, 16, 0, 1, 4}},
      {"1-bit: 2 colours", BitmapImage(32, 32, 1), {32, 32, 2, 0, 1, 1}},
      {"2 planes of 2 bits: 16 colours", BitmapImage(16, 16, 2, 2), {16, 16, 16, 0, 2, 2}},
      {"7 bits: 128 colours", BitmapImage(16, 16, 7), {16, 16, 128, 0, 1, 7}},
      {"24-bit: 0", BitmapImage(48, 48, 24), {48, 48, 0, 0, 1, 24}},
      {"32-bit: 0", BitmapImage(64, 64, 32), {64, 64, 0, 0, 1, 32}},
      {"256 wide and high: 0", BitmapImage(256, 256, 32), {0, 0, 0, 0, 1, 32}},
      {"300 keeps its low 8 bits", BitmapImage(300, 20, 8), {300 & 0xFF, 20, 0, 0, 1, 8}},
      {"odd header height halved toward zero", BitmapImage(20, 0, 8, 1, 64, 41), {20, 20, 0, 0, 1, 8}},
      {"0 planes: depth 0, 1 colour", BitmapImage(16, 16, 8, 0), {16, 16, 1, 0, 0, 8}},
      {"huge depth: 0", BitmapImage(16, 16, 0xFFFF, 0xFFFF), {16, 16, 0, 0, 0xFFFF, 0xFFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene run;
    // The directory claims other sizes and colours: they must not matter.
    run.loader.modules[kSource] = {
        .groups = {{ResourceName::Number(1), GroupDirectoryOf({{.id = 5, .bytesInResource = 0xFFFFFFFF, .width = 9,
                                                               .height = 9, .colours = 9}})}},
        .images = {{5, c.image}}};
    run.Extract();
    const ByteVector& ico = run.File(L"1.ico");
    IcoEntry expected = c.expected;
    expected.bytes = static_cast<std::uint32_t>(c.image.size());
    // One image: 6 bytes of header plus one 16-byte entry puts it at 22.
    expected.offset = 22;
    EXPECT_EQ(EntryOf(ico, 0), expected);
    EXPECT_EQ(Slice(ico, 22, c.image.size()), AsWritten(c.image));
  }
}

TEST(IconExtractor, PngImagesAreWrittenUntouched) {
  struct Case {
    const char* what;
    ByteVector image;
    IcoEntry expected;
  };
  // Width, height and depth come from the PNG header: colour type 6 with 8 bits a channel gives 4
  // × 8 = 32; type 2 gives 24; grey with alpha at 16 bits is entered as 32; a 4-bit palette gives
  // 16 colours and a 1-bit grey 2.
  const Case cases[] = {
      {"256 RGBA, 8 bits a channel", PngImage(256, 256, 8, 6), {0, 0, 0, 0, 1, 32}},
      {"48 RGB", PngImage(48, 48, 8, 2), {48, 48, 0, 0, 1, 24}},
      {"grey and alpha, 16 bits", PngImage(32, 16, 16, 4), {32, 16, 0, 0, 1, 32}},
      {"4-bit palette", PngImage(16, 16, 4, 3), {16, 16, 16, 0, 1, 4}},
      {"1-bit grey", PngImage(24, 24, 1, 0), {24, 24, 2, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A bitmap after the PNG shows that the zeroing still applies to bitmaps in the same group and
    // that the PNG's length sets the next offset.
    const ByteVector bmp = BitmapImage(16, 16, 8);
    Scene run;
    run.loader.modules[kSource] = {.groups = {{ResourceName::Text(L"APP"), GroupDirectory({1, 2})}},
                                   .images = {{1, c.image}, {2, bmp}}};
    run.Extract();
    const ByteVector& ico = run.File(L"APP.ico");
    IcoEntry expected = c.expected;
    expected.bytes = static_cast<std::uint32_t>(c.image.size());
    // Two entries: 6 + 2 × 16 = 38.
    expected.offset = 38;
    EXPECT_EQ(EntryOf(ico, 0), expected);
    EXPECT_EQ(Slice(ico, 38, c.image.size()), c.image) << "PNG bytes changed";
    EXPECT_EQ(Slice(ico, 38 + c.image.size(), bmp.size()), AsWritten(bmp));
  }
}

TEST(IconExtractor, GroupNamesAndASecondRun) {
  const ByteVector image = BitmapImage(16, 16, 4);
  Scene run;
  // Number names are written as their decimal digits and text names as they stand; two groups
  // sharing images 10 and 11 each get their own copy.
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({10})},
                                            {ResourceName::Number(2), GroupDirectory({10, 11})},
                                            {ResourceName::Number(32512), GroupDirectory({11})},
                                            {ResourceName::Text(L"Z_ICON"), GroupDirectory({10})}},
                                 .images = {{10, image}, {11, BitmapImage(32, 32, 8)}}};
  ExtractResult first = run.Extract();
  EXPECT_EQ(first.status, ExtractResult::Status::Done);
  std::vector<std::wstring> names;
  // The file map iterates in sorted path order, so this also checks that no other file was
  // created.
  for (const auto& [path, bytes] : run.files.files) names.push_back(path);
  EXPECT_EQ(names, (std::vector<std::wstring>{kFolder + L"1.ico", kFolder + L"2.ico", kFolder + L"32512.ico",
                                              kFolder + L"Z_ICON.ico"}));
  // The count field at offset 4 of 2.ico matches its two images.
  EXPECT_EQ(Get16(run.File(L"2.ico"), 4), 2u);

  // Files changed since are left as they are; the second run creates nothing.
  run.files.files[kFolder + L"2.ico"] = {1, 2, 3};
  run.files.events.clear();
  ExtractResult second = run.Extract();
  EXPECT_EQ(second.status, ExtractResult::Status::Done);
  EXPECT_TRUE(second.ran());
  EXPECT_TRUE(run.files.events.empty());
  EXPECT_EQ(run.File(L"2.ico"), (ByteVector{1, 2, 3}));
  // Every group of the second run finds its target and reports Exists without touching it.
  for (const GroupOutcome& g : second.groups) EXPECT_EQ(g.result, GroupResult::Exists) << Narrow(g.name);
}

TEST(IconExtractor, ATargetThatAppearsMeanwhileIsNotOverwritten) {
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1})}},
                                 .images = {{1, BitmapImage(16, 16, 8)}}};
  // The file appears just before the extractor creates it; the expectations below require that the
  // extractor reports Exists and leaves the 42 in place.
  run.files.beforeCreate = [&](const std::wstring& path) { run.files.files[path] = {42}; };
  const ExtractResult result = run.Extract();
  EXPECT_EQ(result.groups.at(0).result, GroupResult::Exists);
  EXPECT_EQ(run.File(L"1.ico"), ByteVector{42});
}

TEST(IconExtractor, ProgressStepsBeforeEachGroup) {
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1})},
                                            {ResourceName::Number(2), GroupDirectory({1})},
                                            {ResourceName::Number(3), GroupDirectory({9})}},
                                 .images = {{1, BitmapImage(16, 16, 8)}}};
  // The empty 2.ico makes group 2 report Exists; group 3 names image 9, which the tables lack, so
  // it is unreadable.
  run.files.files[kFolder + L"2.ico"] = {};
  std::vector<std::wstring> steps;
  // Each step records how many files exist at that moment, which shows whether it fires before or
  // after its group.
  const IconProgress progress{
      .setMaximum = [&](int max) { steps.push_back(L"max " + std::to_wstring(max)); },
      .step = [&] { steps.push_back(L"step, " + std::to_wstring(run.files.files.size()) + L" files"); },
      .finish = [&] { steps.push_back(L"finish"); }};
  run.Extract(progress);
  // Before group 1 only the pre-existing 2.ico is there; after group 1 writes 1.ico there are 2;
  // group 2 and the unreadable group 3 add nothing, so the third step also sees 2; finish comes
  // once at the end.
  EXPECT_EQ(steps, (std::vector<std::wstring>{L"max 3", L"step, 1 files", L"step, 2 files", L"step, 2 files",
                                              L"finish"}));
}

TEST(IconExtractor, NoIconsAndUnloadableSources) {
  struct Case {
    const char* what;
    bool loadable;
    ModuleTables tables;
    ExtractResult::Status status;
  };
  const Case cases[] = {
      {"cannot be loaded", false, {}, ExtractResult::Status::NotLoaded},
      {"no icon group", true, {}, ExtractResult::Status::NoIcons},
      {"only groups that cannot be read",
       true,
       {.groups = {{ResourceName::Number(1), GroupDirectory({1}, 5)}, {ResourceName::Number(2), {}}}},
       ExtractResult::Status::NoIcons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene run;
    // Without an entry in modules the loader fails to load the source.
    if (c.loadable) run.loader.modules[kSource] = c.tables;
    int steps = 0;
    const ExtractResult result = run.Extract({.step = [&] { ++steps; }});
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.ran());
    EXPECT_TRUE(run.files.events.empty());
    // One step per group even when no group can be read: 0, 0 and 2 here.
    EXPECT_EQ(steps, static_cast<int>(c.tables.groups.size()));
    const bool message = c.status == ExtractResult::Status::NoIcons;
    // Argument 1 selects the English text and 0 the German; a source that cannot be loaded gets no
    // message from ExtractMessage.
    EXPECT_EQ(ExtractMessage(result, 1), message ? L"No icons found!" : L"");
    EXPECT_EQ(ExtractMessage(result, 0), message ? L"Keine Icons gefunden!" : L"");
  }
}

// A group that cannot be written in the layout is skipped whole; the others are written.
TEST(IconExtractor, UnreadableGroupsAreSkipped) {
  struct Case {
    const char* what;
    ByteVector directory;
  };
  const ByteVector image = BitmapImage(16, 16, 8);
  // Image 99 is absent from the tables; 50 is listed as unreadable; 51 is one byte short of a
  // 40-byte bitmap info header; 52 is empty; 53 is a cut PNG; 54 has a colour type not listed in
  // the PNG test above; {1, 1} with count 3 claims a third entry that has no data; the last
  // directory is 5 bytes, short of the 6-byte header.
  const Case cases[] = {
      {"image missing", GroupDirectory({1, 99})},
      {"image size cannot be taken", GroupDirectory({1, 50})},
      {"image shorter than its header", GroupDirectory({51})},
      {"empty image", GroupDirectory({52})},
      {"PNG cut inside its header", GroupDirectory({53})},
      {"PNG of an unknown colour type", GroupDirectory({54})},
      {"count beyond the data", GroupDirectory({1, 1}, 3)},
      {"no entries", GroupDirectory(std::vector<std::uint16_t>{})},
      {"directory cut in its header", {0, 0, 1, 0, 1}},
  };
  ByteVector shortPng = PngImage(16, 16, 8, 6);
  // A PNG header chunk ends at byte 29 (8-byte signature, 4-byte length, 4-byte type, 13 data
  // bytes), so 28 bytes stops inside it.
  shortPng.resize(28);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene run;
    run.loader.modules[kSource] = {
        .groups = {{ResourceName::Text(L"BAD"), c.directory}, {ResourceName::Text(L"GOOD"), GroupDirectory({1})}},
        .images = {{1, image},
                   {51, ByteVector(image.begin(), image.begin() + 39)},
                   {52, {}},
                   {53, shortPng},
                   {54, PngImage(16, 16, 8, 5)}},
        .unreadableImages = {50}};
    const ExtractResult result = run.Extract();
    EXPECT_EQ(result.status, ExtractResult::Status::Done);
    EXPECT_EQ(result.groups.at(0).result, GroupResult::Unreadable);
    EXPECT_EQ(run.files.files.count(kFolder + L"BAD.ico"), 0u);
    EXPECT_EQ(run.files.files.count(kFolder + L"GOOD.ico"), 1u);
    // The bad group leaves no trace at all: no file is created and then removed for it.
    EXPECT_EQ(run.files.events, std::vector<std::wstring>{L"create " + kFolder + L"GOOD.ico"});
  }
}

TEST(IconExtractor, NamesThatAreNoPlainFileNameAreSkipped) {
  Scene run;
  ModuleTables tables{.images = {{1, BitmapImage(16, 16, 8)}}};
  // Path separators, drive and stream colons, device names in any case or with an extension, a
  // trailing space, wildcards, quotes, angle brackets, a pipe and a control character; only OK is
  // a plain name.
  for (const wchar_t* name : {L"..\\..\\EVIL", L"A/B", L"C:X", L"STREAM:X", L"CON", L"nul", L"LPT1", L"COM9.X",
                              L"AUX ", L"A*", L"Q?", L"\"Q\"", L"<>", L"|", L"TAB\t", L"OK"})
    tables.groups.push_back({ResourceName::Text(name), GroupDirectory({1})});
  run.loader.modules[kSource] = tables;
  const ExtractResult result = run.Extract();
  EXPECT_EQ(run.files.events, std::vector<std::wstring>{L"create " + kFolder + L"OK.ico"});
  // Every name but the last, OK, must be refused before any file is created.
  for (std::size_t i = 0; i + 1 < result.groups.size(); ++i)
    EXPECT_EQ(result.groups[i].result, GroupResult::BadName) << Narrow(result.groups[i].name);
  // Names that resemble device names but are not one, or that hold a space, a dot or a non-ASCII
  // letter, still pass.
  for (const wchar_t* plain : {L"COM", L"COM10", L"CONSOLE", L"LPT0", L"MAIN ICON", L"..", L"ICON.1", L"Ä"})
    EXPECT_TRUE(IsPlainFileName(plain)) << Narrow(plain);
  EXPECT_FALSE(IsPlainFileName(L""));
}

TEST(IconExtractor, AFolderThatCannotBeWrittenIsReported) {
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1})},
                                            {ResourceName::Number(2), GroupDirectory({1})}},
                                 .images = {{1, BitmapImage(16, 16, 8)}}};
  run.files.readOnlyFolders.insert(kFolder);
  const ExtractResult result = run.Extract();
  EXPECT_EQ(result.status, ExtractResult::Status::NotWritable);
  EXPECT_TRUE(result.ran());
  // The folder refusal's error code is passed through as firstError.
  EXPECT_EQ(result.firstError, 5u);
  EXPECT_TRUE(run.files.files.empty());
  EXPECT_EQ(ExtractMessage(result, 1), L"Could not write icons to C:\\Apps\\");
  EXPECT_EQ(ExtractMessage(result, 0), L"Konnte Icons nicht schreiben nach C:\\Apps\\");

  // With one file there already, nothing written still means the folder refused.
  run.files.files[kFolder + L"1.ico"] = {};
  EXPECT_EQ(run.Extract().status, ExtractResult::Status::NotWritable);
}

TEST(IconExtractor, ATargetNotWrittenInFullIsRemoved) {
  const ByteVector image = BitmapImage(16, 16, 8);
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1})},
                                            {ResourceName::Number(2), GroupDirectory({1})}},
                                 .images = {{1, image}}};
  // Room 0 fails at once, 5 inside the header, 22 after the header and entry but before the image,
  // and one byte short of the full file at the last byte.
  for (std::size_t room : {std::size_t{0}, std::size_t{5}, std::size_t{22}, 22 + image.size() - 1}) {
    SCOPED_TRACE(room);
    run.files.files.clear();
    run.files.events.clear();
    run.files.roomFor = {{kFolder + L"1.ico", room}};
    const ExtractResult result = run.Extract();
    EXPECT_EQ(result.status, ExtractResult::Status::Done);
    EXPECT_EQ(result.groups.at(0).result, GroupResult::WriteFailed);
    // The write error is kept per group and as the run's first error, and the status stays Done
    // because group 2 is still written.
    EXPECT_EQ(result.groups.at(0).error, 112u);
    EXPECT_EQ(result.firstError, 112u);
    EXPECT_EQ(run.files.files.count(kFolder + L"1.ico"), 0u);
    EXPECT_EQ(run.File(L"2.ico").size(), 22 + image.size());
    // The partial 1.ico is removed before the next group is started.
    EXPECT_EQ(run.files.events, (std::vector<std::wstring>{L"create " + kFolder + L"1.ico",
                                                           L"remove " + kFolder + L"1.ico",
                                                           L"create " + kFolder + L"2.ico"}));
  }
  // Every target failing: nothing could be written into the folder.
  run.files.files.clear();
  // With both targets failing no file remains, which counts as a folder that cannot be written.
  run.files.roomFor = {{kFolder + L"1.ico", 0}, {kFolder + L"2.ico", 0}};
  EXPECT_EQ(run.Extract().status, ExtractResult::Status::NotWritable);
}

TEST(IconExtractor, WriteIconGroupFileFindsTextThenNumber) {
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(7), GroupDirectory({1})},
                                            {ResourceName::Text(L"007"), GroupDirectory({1, 2})},
                                            {ResourceName::Text(L"MAINICON"), GroupDirectory({1, 2, 3})}},
                                 .images = {{1, BitmapImage(16, 16, 8)}, {2, BitmapImage(32, 32, 8)},
                                            {3, BitmapImage(48, 48, 8)}}};
  struct Case {
    const wchar_t* name;
    GroupResult result;
    std::uint32_t count;
  };
  // A name is looked up as text first: "007" finds the text group with 2 images rather than number
  // 7; "7" and "00007" parse to number 7; 65543 exceeds 16 bits and must not wrap to 65543 - 65536
  // = 7; "-7" and unknown names find nothing.
  const Case cases[] = {
      {L"MAINICON", GroupResult::Written, 3}, {L"007", GroupResult::Written, 2}, {L"7", GroupResult::Written, 1},
      {L"00007", GroupResult::Written, 1},    {L"8", GroupResult::Unreadable, 0}, {L"65543", GroupResult::Unreadable, 0},
      {L"-7", GroupResult::Unreadable, 0},    {L"OTHER", GroupResult::Unreadable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    run.files.files.clear();
    run.files.events.clear();
    // The target is given whole, so it need not lie in the source's folder.
    const std::wstring target = L"D:\\out\\x.ico";
    const GroupOutcome outcome = WriteIconGroupFile(run.loader, run.files, kSource, target, c.name);
    EXPECT_EQ(outcome.result, c.result);
    if (c.result == GroupResult::Written) EXPECT_EQ(Get16(run.files.files.at(target), 4), c.count);
    else EXPECT_TRUE(run.files.events.empty()) << "a target was created for a group not found";
  }
}

// A group that names one image thousands of times, by its identifier or by
// others that lead to the same bytes: each image is written once, so the
// file is its header, its entries and its distinct images.
TEST(IconExtractor, AnImageNamedAgainIsWrittenOnce) {
  const ByteVector big = BitmapImage(48, 48, 32, 1, 9000), small = BitmapImage(16, 16, 8);
  // 4000 copies of image 5, then image 6, then identifiers 100 to 1099, all aliased to image 5
  // below.
  std::vector<std::uint16_t> ids(4000, 5);
  ids.push_back(6);
  for (std::uint16_t alias = 100; alias < 1100; ++alias) ids.push_back(alias);
  ModuleTables tables{.groups = {{ResourceName::Text(L"HOSTILE"), GroupDirectory(ids)}},
                      .images = {{5, big}, {6, small}}};
  // The aliases resolve to the same bytes as image 5, so only a check on the resolved image, not
  // on the identifier, can collapse them.
  for (std::uint16_t alias = 100; alias < 1100; ++alias) tables.aliases[alias] = 5;
  Scene run;
  run.loader.modules[kSource] = tables;
  const ExtractResult result = run.Extract();
  EXPECT_EQ(result.groups.at(0).result, GroupResult::Written);
  const ByteVector& ico = run.File(L"HOSTILE.ico");
  // Only two distinct images survive: 6 + 2 × 16 bytes of header and entries, then each image
  // once.
  EXPECT_EQ(ico.size(), 6 + 2 * 16 + big.size() + small.size());
  EXPECT_EQ(Get16(ico, 4), 2u);
  EXPECT_EQ(EntryOf(ico, 0).width, 48u);
  EXPECT_EQ(EntryOf(ico, 1).width, 16u);
  // The small image comes right after the big one at 38 + big.size(), in the order of first
  // mention.
  EXPECT_EQ(Slice(ico, 38 + big.size(), small.size()), AsWritten(small));
}

// Written piece by piece from the resources: no write holds more than the
// header with its entries, or one image.
TEST(IconExtractor, TheFileIsWrittenAsAStream) {
  const ByteVector a = BitmapImage(32, 32, 32, 1, 20000), b = BitmapImage(48, 48, 32, 1, 30000);
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1, 2})}},
                                 .images = {{1, a}, {2, b}}};
  run.Extract();
  ASSERT_EQ(run.File(L"1.ico").size(), 6 + 32 + a.size() + b.size());
  // At least one write for the header with its entries and one for each of the two images.
  EXPECT_GE(run.files.writes.size(), 3u);
  // No write is larger than the bigger image, so the file is never assembled whole in memory
  // first.
  EXPECT_LE(*std::max_element(run.files.writes.begin(), run.files.writes.end()), b.size());
}

// Many groups of one big image: the files of one extraction stay within
// twice the bytes their images come from; the rest is refused and said.
TEST(IconExtractor, GroupsRepeatingOneImageCannotFillTheDisk) {
  // Each of the 500 groups below names its own identifier, and every one of them is aliased to
  // this big image.
  const ByteVector big = BitmapImage(256, 256, 32, 1, 200000);
  ModuleTables tables{.images = {{1, big}, {2, BitmapImage(16, 16, 8)}}};
  for (std::uint16_t n = 1; n <= 500; ++n) {
    tables.groups.push_back({ResourceName::Number(n), GroupDirectory({static_cast<std::uint16_t>(1000 + n)})});
    tables.aliases[static_cast<std::uint16_t>(1000 + n)] = 1;
  }
  tables.groups.push_back({ResourceName::Text(L"OWN"), GroupDirectory({2})});
  Scene run;
  run.loader.modules[kSource] = tables;
  const ExtractResult result = run.Extract();
  std::uint64_t written = 0;
  for (const auto& [path, bytes] : run.files.files) written += bytes.size();
  // 501 × 22 is one 6-byte header and one 16-byte entry per group; the sum of what was written
  // must stay near twice the big image even though 500 groups repeat it.
  EXPECT_LE(written, 2 * big.size() + 501 * 22 + 64 * 1024 + 200);
  EXPECT_GE(run.files.files.size(), 2u);
  // The repetition limit applies to repeated bytes, so a group with an image of its own is still
  // written after it.
  EXPECT_EQ(result.groups.back().result, GroupResult::Written) << "a group of its own image is still written";
  EXPECT_EQ(result.groups.at(400).result, GroupResult::Repeated);
  EXPECT_EQ(result.status, ExtractResult::Status::Done);
  // The Repeated groups produce this message although the status is Done.
  EXPECT_EQ(ExtractMessage(result, 1),
            L"Some icon groups were not written: they repeat the same images over and over (a damaged file?).");
  EXPECT_EQ(ExtractMessage(result, 0),
            L"Einige Icon-Gruppen wurden nicht geschrieben: Sie wiederholen dieselben Bilder immer wieder "
            L"(eine besch\u00e4digte Datei?).");
}

// Into a folder given, not the source's.
TEST(IconExtractor, IntoAFolderOfItsOwn) {
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1})}},
                                 .images = {{1, BitmapImage(16, 16, 8)}}};
  // The folder passed is used as given, even one whose name ends in the source file's name.
  const ExtractResult result = ExtractIconGroups(run.loader, run.files, kSource, {}, L"D:\\Mine\\tool.exe\\");
  EXPECT_EQ(result.folder, L"D:\\Mine\\tool.exe\\");
  EXPECT_EQ(run.files.files.count(L"D:\\Mine\\tool.exe\\1.ico"), 1u);
  EXPECT_EQ(run.files.files.count(kFolder + L"1.ico"), 0u);
}

TEST(IconExtractor, TheSourceIsLoadedBeforeATargetIsCreated) {
  Scene run;
  // The source has no tables, so loading fails; the check inside onLoad proves that no file event
  // came before the load.
  run.loader.onLoad = [&] { EXPECT_TRUE(run.files.events.empty()); };
  const GroupOutcome outcome = WriteIconGroupFile(run.loader, run.files, kSource, kFolder + L"1.ico", L"1");
  EXPECT_EQ(outcome.result, GroupResult::Unreadable);
  EXPECT_TRUE(run.files.events.empty());
  EXPECT_EQ(run.loader.loads, std::vector<std::wstring>{kSource});
}

TEST(IconExtractor, TheSourceIsLoadedOnceForAllGroups) {
  Scene run;
  run.loader.modules[kSource] = {.groups = {{ResourceName::Number(1), GroupDirectory({1})},
                                            {ResourceName::Number(2), GroupDirectory({1})}},
                                 .images = {{1, BitmapImage(16, 16, 8)}}};
  run.Extract();
  // Two groups, one load: the module stays loaded across the whole extraction.
  EXPECT_EQ(run.loader.loads.size(), 1u);
}

}  // namespace
}  // namespace corvel::icons
