/*
 * Carries out a parsed Command and turns its outcome into the process exit status. runCommand
 * picks the handler from the type the variant holds. Looks of the kind Mine arrive from the parser
 * unresolved, so withMineLooks has to replace them before applyOne or runBatch uses them. applyOne
 * and makeSheet check the output file before they decode a picture, report a failure where it
 * happens and return at once, so a bad output name costs no work.
 */
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <vector>

#include "cli/batch.h"
#include "cli/contact_sheet.h"
#include "cli/failures.h"
#include "cli/json.h"
#include "cli/mine_looks.h"
#include "cli/model_check.h"
#include "cli/steps.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/printable_name.h"

namespace drawlume::cli {

namespace {

int printText(const char* text) {
  std::cout << text;
  return kSuccess;
}

// One look as a member of `list --json`'s "looks" array.
std::string lookJson(const Look& look) {
  // A look without a name, and the index of a Noir look, are written as a bare null, so a reader
  // can tell them from real values.
  const std::string name = look.name.empty() ? "null" : jsonString(look.name);
  const std::string index = look.kind == LookKind::Noir ? "null" : std::to_string(look.index);
  return "{\"look\": " + jsonString(lookKey(look)) +
         ", \"kind\": " + jsonString(lookKindName(look.kind)) + ", \"index\": " + index +
         ", \"name\": " + name + ", \"file\": " + jsonString(lookFileStem(look)) +
         ", \"title\": " + jsonString(lookTitle(look)) +
         ", \"description\": " + jsonString(lookDescription(look)) + "}";
}

// `looks` with every `mine/…` look found in the styles folder and, with `addMine`, every look of
// the user's own added at the end; the exit status when one cannot be used.
std::expected<std::vector<Look>, int> withMineLooks(std::vector<Look> looks, bool addMine) {
  const bool named = std::ranges::any_of(looks, [](const Look& look) {
    return look.kind == LookKind::Mine;
  });
  // With built-in looks only, the styles folder is not searched at all.
  if (!named && !addMine) return looks;
  const MineLooks mine = findMineLooks();
  for (Look& look : looks) {
    if (look.kind != LookKind::Mine) continue;
    auto found = resolveMineLook(look, mine);
    if (!found) {
      std::cerr << "drawlume-cli: " << found.error().message << '\n';
      // An error marked `unknown` counts as wrong usage, and any other means that the look cannot
      // be used. Both callers return this status before a photo is read.
      return std::unexpected(found.error().unknown ? kWrongUsage : kUnusable);
    }
    look = std::move(*found);
  }
  // Added after the loop because these come straight from findMineLooks and need no resolving.
  if (addMine) looks.insert(looks.end(), mine.looks.begin(), mine.looks.end());
  return looks;
}

int listLooks(const ListCommand& command) {
  auto looks = allLooks();
  const MineLooks mine = findMineLooks();
  looks.insert(looks.end(), mine.looks.begin(), mine.looks.end());
  // Done for both output forms; refused looks do not change the exit status, which stays success.
  reportRefusedLooks(mine);
  if (!command.json) {
    // Three columns, each as wide as its longest entry: the key, the name, the title.
    std::size_t keyWidth = 0;
    std::size_t nameWidth = 0;
    for (const Look& look : looks) {
      keyWidth = std::max(keyWidth, lookKey(look).size());
      nameWidth = std::max(nameWidth, look.name.size());
    }
    for (const Look& look : looks) {
      // A look of the user's own is named after its file, whose name may hold any byte.
      const std::string key = lookKey(look);
      // Each width is the maximum over these same looks, so the subtraction cannot wrap below
      // zero. With a key width of 9, a key of 6 bytes is followed by 9 - 6 + 2 = 5 spaces.
      std::cout << key << std::string(keyWidth - key.size() + 2, ' ') << printableName(look.name)
                << std::string(nameWidth - look.name.size() + 2, ' ')
                << printableName(lookTitle(look)) << '\n';
    }
    return kSuccess;
  }
  std::cout << "{\"looks\": [";
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // The comma goes before every entry but the first, as JSON allows none after the last.
    std::cout << (i == 0 ? "\n  " : ",\n  ") << lookJson(looks[i]);
  }
  std::cout << "\n]}\n";
  return kSuccess;
}

// Standard input read whole; a cap keeps a runaway pipe from taking every byte of memory.
std::expected<ImagePtr, std::string> readStandardInput() {
  constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
  std::vector<std::byte> data;
  std::array<std::byte, 1 << 16> chunk;
  // fread returns 0 both at the end of input and on an error, so ferror has to be asked after the
  // loop to tell the two apart.
  for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;) {
    // Checked before the bytes are added, so `data` never holds more than the cap; input of
    // exactly 1 << 30 bytes is still accepted.
    if (data.size() + got > kMaxBytes) return std::unexpected(std::string("is larger than 1 GB"));
    // Only the first `got` bytes are new; the rest of the chunk may be left over from an earlier
    // read.
    data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  if (std::ferror(stdin)) return std::unexpected(std::string("cannot be read"));
  return withoutExceptions([&] { return decodeImageData(data); });
}

// The picture encoded whole first, so a failure writes nothing to standard output.
std::expected<void, std::string> writeStandardOutput(const Image& image,
                                                     const std::string& format) {
  // The format comes without a dot and the encoder is given an extension, so "png" is passed as
  // ".png".
  const auto encoded = withoutExceptions([&] { return encodeImageData(image, "." + format); });
  if (!encoded) return std::unexpected(encoded.error());
  // fwrite may only fill the stdio buffer, so a full disk or a closed pipe can show up as late as
  // the flush. Both must succeed before the write counts as done.
  if (std::fwrite(encoded->data(), 1, encoded->size(), stdout) != encoded->size() ||
      std::fflush(stdout) != 0) {
    return std::unexpected(std::string("cannot be written"));
  }
  return {};
}

// Takes the command by value because the resolved look replaces the one in it.
int applyOne(ApplyCommand command, const ml::BundleLocator& locator) {
  auto resolved = withMineLooks({command.look}, false);
  if (!resolved) return resolved.error();
  command.look = std::move(resolved->front());
  const bool fromStream = command.input == kStandardStream;
  const bool toStream = command.output == kStandardStream;
  // These two names are for messages only; files are opened through the paths in `command`.
  const std::filesystem::path inputName = fromStream ? "standard input" : command.input;
  const std::filesystem::path outputName = toStream ? "standard output" : command.output;
  if (!toStream) {
    if (!hasEncodableExtension(command.output)) {
      reportError(command.output, "unsupported output format (use .jpg, .png or .webp)");
      return kWrongUsage;
    }
    // Standard input is not a file, so its "-" must not reach checkOutput as an input path; the
    // list is empty then.
    const std::vector<std::filesystem::path> inputs =
        fromStream ? std::vector<std::filesystem::path>{} : std::vector{command.input};
    if (auto checked = checkOutput(command.output, inputs, command.force); !checked) {
      reportError(command.output, checked.error());
      return kUnusable;
    }
  }
  const auto photo = fromStream ? readStandardInput() : readPicture(command.input);
  if (!photo) {
    reportError(inputName, photo.error());
    return kUnusable;
  }
  const auto result = applyLook(command.look, *photo, command.detail, command.mix, locator);
  if (!result) {
    reportError(inputName, result.error());
    return kUnusable;
  }
  // Metadata is carried only from file to file: a streamed photo gets an empty CarriedMetadata,
  // and writeStandardOutput takes none.
  const auto written =
      toStream ? writeStandardOutput(**result, command.streamFormat)
               : writeResult(**result, command.output, kDefaultEncodeQuality, command.force,
                             fromStream ? CarriedMetadata{}
                                        : metadataOf(command.input, command.stripMetadata));
  if (!written) {
    reportError(outputName, written.error());
    return kUnusable;
  }
  return kSuccess;
}

// Decodes one picture at a time and keeps only its thumbnail.
int makeSheet(const SheetCommand& command) {
  if (!hasEncodableExtension(command.output)) {
    reportError(command.output, "unsupported output format (use .jpg, .png or .webp)");
    return kWrongUsage;
  }
  // Every input is passed along, so the output is checked against all of them before the first one
  // is decoded.
  if (auto checked = checkOutput(command.output, command.inputs, command.force); !checked) {
    reportError(command.output, checked.error());
    return kUnusable;
  }
  std::vector<SheetEntry> entries;
  for (const auto& input : command.inputs) {
    // The return type is spelled out because the two returns have different types. The full-size
    // picture is local to the lambda, so this reference to it is gone before the next input is
    // decoded.
    const auto thumbnail = withoutExceptions([&]() -> std::expected<ImagePtr, std::string> {
      const auto picture = decodeImageFile(input);
      if (!picture) return std::unexpected(picture.error());
      return makeSheetCell(**picture, command.cell);
    });
    if (!thumbnail) {
      reportError(input, thumbnail.error());
      // One bad input ends the whole sheet with nothing written, unlike a batch, where only the
      // failing photo stops.
      return kUnusable;
    }
    // The label is the file name without folder and extension: trips/lake.jpg becomes "lake".
    // Entries keep the order of the inputs.
    entries.push_back({input.stem().string(), *thumbnail});
  }
  const auto sheet =
      withoutExceptions([&] { return makeContactSheet(entries, command.columns, command.cell); });
  if (!sheet) {
    reportError(command.output, sheet.error());
    return kUnusable;
  }
  // `force` is passed again here, although checkOutput has already seen it, because the write is a
  // separate step that happens after all the decoding.
  if (auto written = writeResult(**sheet, command.output, command.quality, command.force);
      !written) {
    reportError(command.output, written.error());
    return kUnusable;
  }
  return kSuccess;
}

}  // namespace

// Each alternative of Command needs its own branch here, since a type without one would run off
// the end of the lambda without returning a status. The branches are `if constexpr`, so members
// such as `which.json` are compiled only for the types that have them.
int runCommand(const Command& command, const ml::BundleLocator& locator) {
  return std::visit(
      [&locator](const auto& which) -> int {
        using T = std::decay_t<decltype(which)>;
        if constexpr (std::is_same_v<T, HelpCommand>) return printText(kUsage);
        if constexpr (std::is_same_v<T, VersionCommand>) {
          // The literals are joined at compile time, so DRAWLUME_VERSION must expand to a string
          // literal.
          return printText("drawlume-cli " DRAWLUME_VERSION "\n");
        }
        if constexpr (std::is_same_v<T, ListCommand>) return listLooks(which);
        if constexpr (std::is_same_v<T, CheckModelsCommand>) {
          return checkModels(locator, which.json);
        }
        if constexpr (std::is_same_v<T, ApplyCommand>) return applyOne(which, locator);
        if constexpr (std::is_same_v<T, BatchCommand>) {
          // `sheet` is set by --all, so the user's own looks join the batch only then; otherwise
          // just the looks named in the command are resolved.
          auto looks = withMineLooks(which.looks, which.sheet);
          if (!looks) return looks.error();
          // The visited command is const, so the resolved looks go into a copy. runBatch works by
          // reference on this copy, which lives until it returns.
          BatchCommand batch = which;
          batch.looks = std::move(*looks);
          return runBatch(batch, locator);
        }
        if constexpr (std::is_same_v<T, SheetCommand>) return makeSheet(which);
      },
      command);
}

}  // namespace drawlume::cli
