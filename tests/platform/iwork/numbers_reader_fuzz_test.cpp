// The readers and the content probe on randomly damaged copies of the sample documents (the '09
// one's XML part among them), for a few seconds: each copy is read or refused with an IworkError,
// never anything else, and never a crash or a hang (the sanitizer build runs this too). Bytes are
// changed after decompression as well as before, so the damage reaches the messages and cell
// records and not only the checks around them. The seed is printed; BRIVANE_FUZZ_SEED=<seed> runs
// the same copies again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "iwa_writer.h"
#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/iwork_content_probe.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/numbers09_reader.h"
#include "platform/iwork/numbers_reader.h"
#include "platform/iwork/zip_archive.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

using namespace testing;

constexpr auto time_budget = std::chrono::seconds(3);

struct Stream {
  std::filesystem::path relative;
  std::string uncompressed;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample unpacked into a folder, and its streams uncompressed.
std::vector<Stream> unpack(const std::string& sample, const std::filesystem::path& folder) {
  const auto command = "mkdir -p '" + folder.string() + "' && cd '" + folder.string() +
                       "' && unzip -q '" + sample + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<Stream> streams;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".iwa") continue;
    streams.push_back({std::filesystem::relative(entry.path(), folder),
                       iwa_uncompress(read_file(entry.path()), 64 << 20)});
  }
  return streams;
}

void mutate(std::string& bytes, std::mt19937& random) {
  if (bytes.empty()) return;
  const auto at = [&] {
    return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
  };
  switch (random() % 4) {
    case 0:  // a few bytes changed
      for (int i = 0; i < 1 + static_cast<int>(random() % 4); ++i) {
        bytes[at()] = static_cast<char>(random());
      }
      break;
    case 1:  // a length or key made large
      bytes.replace(at(), std::min<std::size_t>(4, bytes.size()), little_endian(random(), 4));
      bytes.resize(std::max(bytes.size(), std::size_t{1}));
      break;
    case 2:  // cut short
      bytes.resize(at());
      break;
    default:  // a piece repeated
      bytes.insert(at(), bytes.substr(at(), 16));
      break;
  }
}

TEST(NumbersReaderFuzz, DamagedCopiesAreReadOrRefusedNeverAnythingElse) {
  const char* given = std::getenv("BRIVANE_FUZZ_SEED");
  const auto seed = given && *given ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10))
                                    : std::random_device()();
  std::cout << "seed " << seed << " (BRIVANE_FUZZ_SEED=" << seed << " repeats it)\n";
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  TempDir dir;
  std::vector<std::pair<std::filesystem::path, std::vector<Stream>>> samples;
  for (const std::string name : {"hard/numbers14-table.numbers", "hard/numbers14-format.numbers",
                                 "hard/numbers-no-metadata.numbers", "hard/numbers-merged.numbers",
                                 "hard/numbers-categories.numbers"}) {
    const auto folder = dir / ("sample" + std::to_string(samples.size()));
    samples.emplace_back(folder, unpack(std::string(BRIVANE_SAMPLES_DIR) + "/" + name, folder));
  }
  const auto xml09 =
      ZipArchive::open_file(std::string(BRIVANE_SAMPLES_DIR) + "/hard/numbers09-sheets.numbers")
          .read("index.xml", 64 << 20);
  const auto end = std::chrono::steady_clock::now() + time_budget;
  int rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (random() % 6 == 0) {
      auto damaged = xml09;
      // Digits changed leave the part well-formed: its counts, steps, types and identifiers lie.
      for (int i = 0; i < 1 + static_cast<int>(random() % 32); ++i) {
        const auto at = damaged.find_first_of("0123456789", random() % damaged.size());
        if (at != std::string::npos) damaged[at] = "0123456789-"[random() % 11];
      }
      if (random() % 2 == 0) mutate(damaged, random);
      try {
        Numbers09Reader::read_xml(damaged);
      } catch (const IworkError&) {
      }
      ++rounds;
      continue;
    }
    auto& [folder, streams] = samples[random() % samples.size()];
    auto& stream = streams[random() % streams.size()];
    const auto path = folder / stream.relative;
    const auto original = read_file(path);
    std::string damaged;
    if (random() % 4 == 0) {
      damaged = original;
      mutate(damaged, random);
    } else {
      auto uncompressed = stream.uncompressed;
      mutate(uncompressed, random);
      damaged = framed(uncompressed);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    try {
      NumbersReader::read_file(folder);
    } catch (const IworkError&) {
      // refused: as it should be
    }
    IworkContentProbe(folder).content(ApplicationFamily::spreadsheet);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    ++rounds;
  }
  EXPECT_GT(rounds, 0);
  std::cout << "read " << rounds << " damaged copies (seed " << seed << ")\n";
}

}  // namespace
}  // namespace brivane
