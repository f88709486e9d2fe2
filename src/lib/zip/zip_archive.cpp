/*
 * Parses a ZIP archive from a descriptor. open finds the end-of-central-directory record among the
 * file's last bytes, swaps in the ZIP64 end record when a locator precedes it, and checks the
 * single-disk and bounds rules. It then reads the whole central directory into one buffer and
 * decodes each record into a ZipEntry. Entry data is not read here; open_entry hands the
 * descriptor, the file size and the entry to EntryReader.
 */
#include "lib/zip/zip_archive.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "lib/os_error.h"
#include "lib/utf8.h"
#include "lib/zip/byte_order.h"
#include "lib/zip/entry_name.h"
#include "lib/zip/entry_reader.h"
#include "lib/zip/file_reads.h"
#include "lib/zip/zip_error.h"

namespace trevanquil::zip {
namespace {

constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t ZIP64_LOCATOR_SIGNATURE = 0x07064b50;
constexpr uint32_t ZIP64_END_SIGNATURE = 0x06064b50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr size_t END_SIZE = 22;
constexpr size_t ZIP64_LOCATOR_SIZE = 20;
constexpr size_t ZIP64_END_SIZE = 56;
constexpr size_t CENTRAL_SIZE = 46;
constexpr size_t MAX_COMMENT = 0xFFFF;

constexpr uint16_t FLAG_ENCRYPTED = 0x0001;
constexpr uint16_t FLAG_UTF8 = 0x0800;
constexpr uint16_t EXTRA_ZIP64 = 0x0001;
constexpr uint16_t EXTRA_UNICODE_PATH = 0x7075;
constexpr uint16_t EXTRA_AES = 0x9901;

struct EndRecord {
  uint64_t position = 0;  // where the record (or its ZIP64 form) starts
  uint32_t disk = 0;
  uint32_t central_disk = 0;
  uint64_t entries_on_disk = 0;
  uint64_t entries = 0;
  uint64_t central_size = 0;
  uint64_t central_offset = 0;
};

Error multi_disk() { return unsupported_archive("Support for multi-disk files is not implemented"); }

EndRecord end_record_at(const uint8_t* p, uint64_t position) {
  EndRecord end;
  end.position = position;
  end.disk = le16(p + 4);
  end.central_disk = le16(p + 6);
  end.entries_on_disk = le16(p + 8);
  end.entries = le16(p + 10);
  end.central_size = le32(p + 12);
  end.central_offset = le32(p + 16);
  return end;
}

// The end record whose comment reaches exactly to the end of the file, searched from the
// back (a comment may itself hold the signature); else the last record that fits.
Result<EndRecord> find_end_record(int fd, uint64_t file_size) {
  if (file_size < END_SIZE) return invalid_archive("Invalid zip header");
  // The record plus the longest comment is 22 + 65535 = 65557 bytes, so only that tail, or the
  // whole file when smaller, is searched.
  const uint64_t tail_size = std::min<uint64_t>(file_size, END_SIZE + MAX_COMMENT);
  std::vector<uint8_t> tail(tail_size);
  if (auto status = read_exact_at(fd, tail.data(), tail.size(), file_size - tail_size, "Invalid zip header");
      !status) {
    return std::move(status).error();
  }
  std::optional<size_t> fallback;
  // at runs from tail_size - 22 down to 0, and the post-decrement test ends after 0 without
  // wrapping; for a 30-byte file the first candidate is at 8.
  for (size_t at = tail_size - END_SIZE + 1; at-- > 0;) {
    const uint8_t* p = tail.data() + at;
    if (le32(p) != END_SIGNATURE) continue;
    // A record at 8 in a 30-byte tail matches only with a comment length of 0, since 8 + 22 + 0 =
    // 30.
    if (at + END_SIZE + le16(p + 20) == tail_size) return end_record_at(p, file_size - tail_size + at);
    // A backward search keeps its first hit here, which is the last signature in the file.
    if (!fallback) fallback = at;
  }
  if (fallback) return end_record_at(tail.data() + *fallback, file_size - tail_size + *fallback);
  return invalid_archive("Could not find central directory end");
}

// Replaces the values of `end` by the ZIP64 end record when a locator stands before it.
Status apply_zip64_end(int fd, EndRecord& end) {
  // The 20-byte locator sits directly before the end record, so an end record nearer the start
  // leaves no room for one and the plain values stand.
  if (end.position < ZIP64_LOCATOR_SIZE) return {};
  uint8_t locator[ZIP64_LOCATOR_SIZE];
  if (auto status = read_exact_at(fd, locator, sizeof locator, end.position - ZIP64_LOCATOR_SIZE,
                                  "Invalid zip64 locator");
      !status) {
    return status;
  }
  if (le32(locator) != ZIP64_LOCATOR_SIGNATURE) return {};
  // Offset 4 holds the disk with the ZIP64 record and offset 16 the total disk count; anything
  // other than disk 0 of at most one disk is refused.
  if (le32(locator + 4) != 0 || le32(locator + 16) > 1) return multi_disk();
  const uint64_t record_at = le64(locator + 8);
  const uint64_t locator_at = end.position - ZIP64_LOCATOR_SIZE;
  // The 56-byte ZIP64 record must lie wholly before the locator; the first test also keeps the
  // subtraction from wrapping.
  if (record_at > locator_at || locator_at - record_at < ZIP64_END_SIZE) {
    return invalid_archive("Invalid zip64 end of central directory record");
  }
  uint8_t record[ZIP64_END_SIZE];
  if (auto status = read_exact_at(fd, record, sizeof record, record_at, "Invalid zip64 end of central directory");
      !status) {
    return status;
  }
  if (le32(record) != ZIP64_END_SIGNATURE) return invalid_archive("Invalid zip64 end of central directory record");
  EndRecord wide;
  wide.position = record_at;
  wide.disk = le32(record + 16);
  wide.central_disk = le32(record + 20);
  wide.entries_on_disk = le64(record + 24);
  wide.entries = le64(record + 32);
  wide.central_size = le64(record + 40);
  wide.central_offset = le64(record + 48);
  // A value the short record could hold must agree with the wide one.
  const auto agrees = [](uint64_t narrow, uint64_t full, uint64_t saturated) {
    return narrow == saturated || narrow == full;
  };
  // A short field at its all-ones value defers to the wide one; any other value must equal it, so
  // 3 entries in the short record against 4 in the wide one fails.
  if (!agrees(end.entries, wide.entries, 0xFFFF) || !agrees(end.entries_on_disk, wide.entries_on_disk, 0xFFFF) ||
      !agrees(end.central_size, wide.central_size, 0xFFFFFFFF) ||
      !agrees(end.central_offset, wide.central_offset, 0xFFFFFFFF)) {
    return invalid_archive("ZIP64 end record does not match the end record");
  }
  // position becomes the ZIP64 record's start, which open then uses for the directory bounds and
  // the leading-bytes shift.
  end = wide;
  return {};
}

std::string entry_name_text(const uint8_t* name, size_t length, uint16_t flags, const std::string& unicode_path) {
  const std::string_view raw(reinterpret_cast<const char*>(name), length);
  if (flags & FLAG_UTF8) return to_valid_utf8(raw);
  if (!unicode_path.empty()) return unicode_path;
  // Without the flag, names from Linux tools are usually UTF-8 all the same; a name that
  // is not valid UTF-8 is read as code page 437, the format's default.
  if (is_valid_utf8(raw)) return std::string(raw);
  return cp437_to_utf8(raw);
}

// Reads the extra fields of a central record into `entry`; `unicode_path` receives an
// Info-ZIP Unicode path whose checksum matches the stored name.
Status read_extra_fields(const uint8_t* extra, size_t length, const uint8_t* name, size_t name_length,
                         ZipEntry& entry, bool& wide_disk, std::string& unicode_path) {
  size_t at = 0;
  // Each field is a 2-byte id and a 2-byte size followed by that many bytes; four bytes must
  // remain for a header.
  while (at + 4 <= length) {
    const uint16_t id = le16(extra + at);
    const uint16_t size = le16(extra + at + 2);
    const uint8_t* field = extra + at + 4;
    if (at + 4 + size > length) break;  // a torn last field is ignored, as writers leave padding
    if (id == EXTRA_ZIP64) {
      size_t used = 0;
      const auto take = [&](uint64_t& value) -> bool {
        if (used + 8 > size) return false;
        value = le64(field + used);
        used += 8;
        return true;
      };
      // ZIP64 values appear only for central fields saturated at 0xFFFFFFFF, in the order
      // uncompressed size, compressed size, local offset, disk number; a saturated field without
      // its 8 bytes fails.
      if (entry.uncompressed_size == 0xFFFFFFFF && !take(entry.uncompressed_size)) {
        return invalid_archive("Invalid zip64 extra field");
      }
      if (entry.compressed_size == 0xFFFFFFFF && !take(entry.compressed_size)) {
        return invalid_archive("Invalid zip64 extra field");
      }
      if (entry.local_header_offset == 0xFFFFFFFF && !take(entry.local_header_offset)) {
        return invalid_archive("Invalid zip64 extra field");
      }
      // wide_disk starts true when the 16-bit disk field is 0xFFFF. The 4-byte disk number must
      // then be 0, and clearing the flag means a later ZIP64 field does not need one.
      if (wide_disk) {
        if (used + 4 > size) return invalid_archive("Invalid zip64 extra field");
        if (le32(field + used) != 0) return multi_disk();
        wide_disk = false;
      }
    } else if (id == EXTRA_AES && size >= 7) {
      // The field's data holds the real compression method at offset 5, which replaces METHOD_AES
      // on the entry.
      entry.encrypted = true;
      entry.method = le16(field + 5);
    } else if (id == EXTRA_UNICODE_PATH && size >= 5 && field[0] == 1) {
      // The field is version byte 1 followed by a CRC-32 of the stored name; a path whose checksum
      // does not match the raw name is dropped.
      const uint32_t name_crc = le32(field + 1);
      if (name_crc == ::crc32(0, name, static_cast<uInt>(name_length))) {
        unicode_path = to_valid_utf8(std::string_view(reinterpret_cast<const char*>(field + 5), size - 5));
      }
    }
    at += 4 + size;
  }
  return {};
}

}  // namespace

Result<ZipArchive> ZipArchive::open(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return os_error(errno);
  // Only a regular file has a size to search back from, so pipes and folders are rejected.
  if (!S_ISREG(info.st_mode)) return invalid_archive("Invalid zip header");
  ZipArchive archive(fd, static_cast<uint64_t>(info.st_size));

  auto end = find_end_record(fd, archive.file_size_);
  if (!end) return std::move(end).error();
  if (auto status = apply_zip64_end(fd, *end); !status) return std::move(status).error();
  // Once ZIP64 values apply, any nonzero disk number or a count split across disks means a spanned
  // archive.
  if (end->disk != 0 || end->central_disk != 0 || end->entries_on_disk != end->entries) return multi_disk();
  if (end->central_offset > end->position || end->central_size > end->position - end->central_offset) {
    return invalid_archive("Invalid central directory size or offset");
  }
  // Bytes put before the archive (a self-extractor's stub) move every offset by the same amount.
  const uint64_t shift = end->position - end->central_offset - end->central_size;
  // With a 1000-byte stub, a directory recorded at 500 with size 200 and an end record found at
  // 1700 give shift 1700 - 500 - 200 = 1000, so the directory is read at 1500.
  if (auto status = archive.read_central_directory(end->central_offset + shift, end->central_size, end->entries,
                                                   shift);
      !status) {
    return std::move(status).error();
  }
  return archive;
}

Status ZipArchive::read_central_directory(uint64_t offset, uint64_t size, uint64_t count, uint64_t shift) {
  // Each record takes at least 46 bytes, so a count above size / 46 cannot fit; rejecting it here
  // also bounds the reserve below.
  if (count > size / CENTRAL_SIZE) return invalid_archive("Invalid central directory size or offset");
  std::vector<uint8_t> directory(size);
  if (auto status = read_exact_at(fd_, directory.data(), directory.size(), offset, "Invalid central directory");
      !status) {
    return status;
  }
  entries_.reserve(count);
  std::unordered_map<std::string, size_t> position_of_name;
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    // The fixed 46 bytes, and then the name, extra and comment lengths from offsets 28, 30 and 32,
    // must each fit inside the buffer.
    if (at + CENTRAL_SIZE > directory.size()) return invalid_archive("Invalid central directory header");
    const uint8_t* p = directory.data() + at;
    if (le32(p) != CENTRAL_SIGNATURE) return invalid_archive("Invalid Central Directory header");
    const uint16_t name_length = le16(p + 28);
    const uint16_t extra_length = le16(p + 30);
    const uint16_t comment_length = le16(p + 32);
    const size_t record_size = CENTRAL_SIZE + name_length + extra_length + comment_length;
    if (at + record_size > directory.size()) return invalid_archive("Invalid central directory header");

    ZipEntry entry;
    entry.flags = le16(p + 8);
    entry.method = le16(p + 10);
    entry.encrypted = (entry.flags & FLAG_ENCRYPTED) != 0 || entry.method == METHOD_AES;
    entry.crc32 = le32(p + 16);
    entry.compressed_size = le32(p + 20);
    entry.uncompressed_size = le32(p + 24);
    entry.local_header_offset = le32(p + 42);
    bool wide_disk = le16(p + 34) == 0xFFFF;
    if (!wide_disk && le16(p + 34) != 0) return multi_disk();
    const uint8_t* name = p + CENTRAL_SIZE;
    std::string unicode_path;
    if (auto status =
            read_extra_fields(name + name_length, extra_length, name, name_length, entry, wide_disk, unicode_path);
        !status) {
      return status;
    }
    entry.name = entry_name_text(name, name_length, entry.flags, unicode_path);
    // The stored offset is checked before shifting, against the file size less the leading bytes;
    // adding the shift then gives a real file position.
    if (entry.local_header_offset > file_size_ - shift) return invalid_archive("Invalid local header offset");
    entry.local_header_offset += shift;

    // One entry per name: the first record's place, the last record's data.
    const auto [found, inserted] = position_of_name.try_emplace(entry.name, entries_.size());
    // A duplicate overwrites the earlier entry in its slot, so the final count can fall below
    // `count` while the order of first appearances is kept.
    if (inserted) entries_.push_back(std::move(entry));
    else entries_[found->second] = std::move(entry);
    at += record_size;
  }
  return {};
}

Result<std::unique_ptr<EntryReader>> ZipArchive::open_entry(size_t index) const {
  return EntryReader::open(fd_, file_size_, entries_[index]);
}

}  // namespace trevanquil::zip
