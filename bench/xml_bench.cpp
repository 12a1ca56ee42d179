// Profile file and XML reader costs: the settings file loaded and saved
// through kpl::ProfileFile, and the load of a generated 1 MB document.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "kpl/memorystream_kpl.h"
#include "kpl/profilefile_kpl.h"
#include "kpl/xml_kpl.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for the files of one benchmark.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kpl-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  kpl::String file(const char* name) const {
    const std::string path = (m_path / name).string();
    return kpl::StringC::utf8ToWStr(path.c_str());
  }

 private:
  fs::path m_path;
};

void makeSettings(kpl::ProfileFile& profile) {
  profile.create(u"profile");
  profile.setIntValue(u"", u"workTime", 3120);
  profile.setIntValue(u"", u"relaxTime", 480);
  profile.setIntValue(u"", u"homeMode", 1);
  profile.setIntValue(u"", u"relaxAtFullScreen", 0);
}

void BM_SettingsLoad(benchmark::State& state) {
  BenchFolder folder;
  const kpl::String path = folder.file("Quillrest.xml");
  kpl::ProfileFile settings;
  makeSettings(settings);
  settings.saveAs(path);
  for (auto _ : state) {
    kpl::ProfileFile profile;
    if (!profile.load(path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(profile.getIntValue(u"", u"workTime", 0));
  }
}
BENCHMARK(BM_SettingsLoad);

// Each save writes a new file, syncs it to disk and renames it over the old one.
void BM_SettingsSave(benchmark::State& state) {
  BenchFolder folder;
  const kpl::String path = folder.file("Quillrest.xml");
  kpl::ProfileFile profile;
  makeSettings(profile);
  for (auto _ : state) {
    if (!profile.saveAs(path)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond);

// About 1 MB: elements with attributes, texts with entity references, comments.
std::string generatedDocument() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n";
  for (int i = 0; text.size() < (1u << 20); ++i) {
    const std::string n = std::to_string(i);
    text += " <item id=\"" + n + "\" kind='entry'>\r\n  <name>item &amp; " + n + " &lt;x&gt;</name>\r\n" +
            "  <!-- note " + n + " -->\r\n  <value>" + std::string(40, 'v') + "</value>\r\n </item>\r\n";
  }
  return text + "</profile>\r\n";
}

void BM_LoadOneMegabyte(benchmark::State& state) {
  const std::string text = generatedDocument();
  for (auto _ : state) {
    kpl::MemoryStream stream(text);
    kpl::Xml document;
    if (!document.load(stream)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(document.root());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
