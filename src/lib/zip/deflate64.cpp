/*
 * Decodes a Deflate64 stream incrementally. A State object pulls compressed chunks from the supply
 * into a 64-bit bit buffer, reads block headers and builds Huffman lookup tables. It writes each
 * decoded byte both to the caller's buffer and to a 64 KiB circular window used for
 * back-references. State::read drives a phase machine. A block's remaining stored bytes and an
 * unfinished match copy stay in the state, so a read can stop when the caller's buffer is full and
 * the next read resumes there. Deflate64Inflater only forwards to State.
 */
#include "lib/zip/deflate64.h"

#include <algorithm>
#include <array>
#include <vector>

namespace trevanquil::zip {
namespace {

// The window holds the last 65536 output bytes. That is enough for the largest distance: base
// 49153 plus 14 extra bits gives 65536.
constexpr size_t WINDOW_SIZE = 1 << 16;
constexpr size_t WINDOW_MASK = WINDOW_SIZE - 1;
constexpr int MAX_CODE_BITS = 15;

// Length symbols 257..285 index these tables by symbol - 257. The last entry, base 3 with 16 extra
// bits, gives lengths up to 65538.
constexpr uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
constexpr uint32_t DISTANCE_BASE[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                        49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                        2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t DISTANCE_EXTRA[32] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,
                                        7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// Order in which a dynamic block header sends the lengths of the code-length code.
constexpr uint8_t CODE_LENGTH_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

Error corrupt(const char* what) { return make_error(std::string("Deflate64 data is corrupt: ") + what); }

// A canonical Huffman code as one lookup table indexed by the next `bits` input bits
// (least significant first). Each entry holds symbol << 4 | length; 0 means no code.
struct HuffmanTable {
  std::vector<uint32_t> entries;
  int bits = 0;

  // Builds the table from per-symbol code lengths, where zero marks an unused symbol. An
  // incomplete code is accepted and leaves zero entries, which decode reports as an invalid code.
  // With no codes at all, bits is 0 and the single entry is zero.
  Status build(const uint8_t* lengths, size_t count) {
    uint16_t length_count[MAX_CODE_BITS + 1] = {};
    for (size_t i = 0; i < count; ++i) ++length_count[lengths[i]];
    length_count[0] = 0;
    bits = 0;
    for (int len = 1; len <= MAX_CODE_BITS; ++len) {
      if (length_count[len]) bits = len;
    }
    // left counts the codes still free at each length: it doubles per length and loses the codes
    // used. Example: three codes of length 1 leave 2 - 3 = -1.
    int left = 1;
    for (int len = 1; len <= MAX_CODE_BITS; ++len) {
      left = (left << 1) - length_count[len];
      if (left < 0) return corrupt("over-subscribed code");
    }
    uint32_t next_code[MAX_CODE_BITS + 2] = {};
    // Canonical codes: the first code of each length follows on from the codes of the previous
    // length, shifted left by one.
    for (int len = 1; len <= MAX_CODE_BITS; ++len) next_code[len + 1] = (next_code[len] + length_count[len]) << 1;
    entries.assign(size_t{1} << bits, 0);
    for (size_t symbol = 0; symbol < count; ++symbol) {
      const int len = lengths[symbol];
      if (len == 0) continue;
      const uint32_t code = next_code[len]++;
      uint32_t reversed = 0;
      // Huffman codes are sent most significant bit first, while the bit buffer is consumed from
      // its low bit, so each code is stored reversed.
      for (int i = 0; i < len; ++i) reversed |= ((code >> i) & 1u) << (len - 1 - i);
      const uint32_t entry = static_cast<uint32_t>(symbol) << 4 | static_cast<uint32_t>(len);
      // Every index whose low len bits match gets this entry. With bits 9 and a 7-bit code, 512 /
      // 128 = 4 entries are filled.
      for (size_t index = reversed; index < entries.size(); index += size_t{1} << len) entries[index] = entry;
    }
    return {};
  }
};

}  // namespace

struct Deflate64Inflater::State {
  enum class Phase { BlockHeader, Stored, Coded, Done };

  ByteSupply supply;
  std::span<const uint8_t> input;
  // Set once the supply returns an empty span; after that, refill stops asking for input.
  bool input_ended = false;
  uint64_t bit_buffer = 0;
  int bit_count = 0;

  std::vector<uint8_t> window = std::vector<uint8_t>(WINDOW_SIZE);
  size_t window_pos = 0;
  // Bytes produced so far, used to reject distances that reach before the first output byte.
  uint64_t total_out = 0;

  Phase phase = Phase::BlockHeader;
  bool last_block = false;
  uint32_t stored_left = 0;
  // Bytes of a match still to copy when the caller's buffer filled up. read() finishes these
  // before doing anything else.
  uint32_t copy_left = 0;
  uint32_t copy_distance = 0;
  HuffmanTable literals;
  HuffmanTable distances;

  // Loads whole bytes until 56 bits are held or the input ends.
  Status refill() {
    // Loading only while at most 56 bits are held leaves room for one more byte, so the 64-bit
    // buffer never overflows: 56 + 8 = 64.
    while (bit_count <= 56) {
      if (input.empty()) {
        if (input_ended) return {};
        auto next = supply();
        if (!next) return std::move(next).error();
        input = *next;
        if (input.empty()) {
          input_ended = true;
          return {};
        }
      }
      bit_buffer |= static_cast<uint64_t>(input.front()) << bit_count;
      input = input.subspan(1);
      bit_count += 8;
    }
    return {};
  }

  Result<uint32_t> take_bits(int count) {
    if (count == 0) return 0u;
    if (bit_count < count) {
      if (auto status = refill(); !status) return std::move(status).error();
      if (bit_count < count) return corrupt("unexpected end of data");
    }
    const auto value = static_cast<uint32_t>(bit_buffer & ((uint64_t{1} << count) - 1));
    bit_buffer >>= count;
    bit_count -= count;
    return value;
  }

  Result<uint32_t> decode(const HuffmanTable& table) {
    if (bit_count < table.bits) {
      if (auto status = refill(); !status) return std::move(status).error();
    }
    // Past the end of the input the missing bits read as zero; the length check below
    // tells whether the code really ended within the input.
    const uint32_t entry = table.entries[bit_buffer & ((uint64_t{1} << table.bits) - 1)];
    const int length = static_cast<int>(entry & 15);
    if (length == 0) return corrupt("invalid code");
    if (length > bit_count) return corrupt("unexpected end of data");
    bit_buffer >>= length;
    bit_count -= length;
    return entry >> 4;
  }

  Status read_block_header() {
    auto header = take_bits(3);
    if (!header) return std::move(header).error();
    // The first bit marks the last block. The next two bits select stored, fixed or dynamic
    // coding.
    last_block = (*header & 1) != 0;
    switch (*header >> 1) {
      case 0: return start_stored_block();
      case 1: return use_fixed_codes();
      case 2: return read_dynamic_codes();
      default: return corrupt("invalid block type");
    }
  }

  Status start_stored_block() {
    // Stored data starts at a byte boundary. Because refill loads whole bytes, the leftover bits
    // of the current byte number bit_count % 8.
    const int skip = bit_count % 8;
    bit_buffer >>= skip;
    bit_count -= skip;
    auto length = take_bits(16);
    if (!length) return std::move(length).error();
    auto complement = take_bits(16);
    if (!complement) return std::move(complement).error();
    // The second 16-bit field must be the one's complement of the first.
    if ((*length ^ 0xFFFF) != *complement) return corrupt("stored block length mismatch");
    stored_left = *length;
    phase = Phase::Stored;
    return {};
  }

  Status use_fixed_codes() {
    // The fixed code: 288 literal/length lengths followed by 32 distance lengths of 5 bits.
    // Symbols 286 and 287 get codes, but decode_symbols rejects them.
    uint8_t lengths[288 + 32];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    std::fill(lengths + 288, lengths + 320, 5);
    if (auto status = literals.build(lengths, 288); !status) return status;
    if (auto status = distances.build(lengths + 288, 32); !status) return status;
    phase = Phase::Coded;
    return {};
  }

  Status read_dynamic_codes() {
    auto literal_count = take_bits(5);
    if (!literal_count) return std::move(literal_count).error();
    auto distance_count = take_bits(5);
    if (!distance_count) return std::move(distance_count).error();
    auto code_length_count = take_bits(4);
    if (!code_length_count) return std::move(code_length_count).error();
    // Example: a field value of 29 gives 286 literal/length lengths. The largest totals, 31 + 257
    // = 288 and 31 + 1 = 32, fit lengths[320].
    const uint32_t literal_total = *literal_count + 257;
    const uint32_t distance_total = *distance_count + 1;
    uint8_t code_lengths[19] = {};
    for (uint32_t i = 0; i < *code_length_count + 4; ++i) {
      auto length = take_bits(3);
      if (!length) return std::move(length).error();
      code_lengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(*length);
    }
    HuffmanTable length_code;
    if (auto status = length_code.build(code_lengths, 19); !status) return status;
    if (length_code.bits == 0) return corrupt("empty code length code");

    uint8_t lengths[288 + 32] = {};
    const uint32_t total = literal_total + distance_total;
    // Literal and distance lengths form one sequence, so a repeat may run from one part into the
    // other.
    for (uint32_t i = 0; i < total;) {
      auto symbol = decode(length_code);
      if (!symbol) return std::move(symbol).error();
      if (*symbol < 16) {
        lengths[i++] = static_cast<uint8_t>(*symbol);
        continue;
      }
      uint8_t value = 0;
      uint32_t repeat = 0;
      // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18 writes 11 to
      // 138 zeros. For 18 with extra 127, that is 138.
      if (*symbol == 16) {
        if (i == 0) return corrupt("repeat without a previous length");
        value = lengths[i - 1];
        auto extra = take_bits(2);
        if (!extra) return std::move(extra).error();
        repeat = 3 + *extra;
      } else if (*symbol == 17) {
        auto extra = take_bits(3);
        if (!extra) return std::move(extra).error();
        repeat = 3 + *extra;
      } else {
        auto extra = take_bits(7);
        if (!extra) return std::move(extra).error();
        repeat = 11 + *extra;
      }
      if (i + repeat > total) return corrupt("code lengths run past their count");
      std::fill(lengths + i, lengths + i + repeat, value);
      i += repeat;
    }
    // Without a code for symbol 256, the block could never end.
    if (lengths[256] == 0) return corrupt("no end-of-block code");
    if (auto status = literals.build(lengths, literal_total); !status) return status;
    if (auto status = distances.build(lengths + literal_total, distance_total); !status) return status;
    phase = Phase::Coded;
    return {};
  }

  // Every output byte passes through here, so the window always holds the most recent 65536 bytes
  // for later matches.
  void put(uint8_t byte, uint8_t* out, size_t& produced) {
    window[window_pos] = byte;
    window_pos = (window_pos + 1) & WINDOW_MASK;
    out[produced++] = byte;
    ++total_out;
  }

  Status copy_stored(uint8_t* out, size_t capacity, size_t& produced) {
    while (stored_left > 0 && produced < capacity) {
      // Whole bytes still in the bit buffer come first.
      if (bit_count >= 8) {
        put(static_cast<uint8_t>(bit_buffer & 0xFF), out, produced);
        bit_buffer >>= 8;
        bit_count -= 8;
        --stored_left;
        continue;
      }
      // With an empty input span, refill fetches the next chunk into the bit buffer, and the loop
      // then drains it byte by byte.
      if (input.empty()) {
        if (auto status = refill(); !status) return status;
        if (bit_count < 8) return corrupt("unexpected end of data");
        continue;
      }
      // Once the bit buffer is empty, bytes are copied straight from the input span. The run is
      // bounded by the block, the caller's space and the chunk.
      const size_t run = std::min<size_t>({stored_left, capacity - produced, input.size()});
      for (size_t i = 0; i < run; ++i) put(input[i], out, produced);
      input = input.subspan(run);
      stored_left -= static_cast<uint32_t>(run);
    }
    // Only a finished block moves the phase on; otherwise the next read resumes the same block.
    if (stored_left == 0) phase = last_block ? Phase::Done : Phase::BlockHeader;
    return {};
  }

  Status decode_symbols(uint8_t* out, size_t capacity, size_t& produced) {
    while (produced < capacity) {
      auto symbol = decode(literals);
      if (!symbol) return std::move(symbol).error();
      if (*symbol < 256) {
        put(static_cast<uint8_t>(*symbol), out, produced);
        continue;
      }
      if (*symbol == 256) {
        phase = last_block ? Phase::Done : Phase::BlockHeader;
        return {};
      }
      // Symbols 286 and 287 give indices 29 and 30, which have no table entry.
      const uint32_t length_index = *symbol - 257;
      if (length_index >= 29) return corrupt("invalid length code");
      auto length_extra = take_bits(LENGTH_EXTRA[length_index]);
      if (!length_extra) return std::move(length_extra).error();
      auto distance_symbol = decode(distances);
      if (!distance_symbol) return std::move(distance_symbol).error();
      if (*distance_symbol >= 32) return corrupt("invalid distance code");
      auto distance_extra = take_bits(DISTANCE_EXTRA[*distance_symbol]);
      if (!distance_extra) return std::move(distance_extra).error();
      // Example: symbol 285 with extra 65535 gives 3 + 65535 = 65538 bytes, and distance symbol 31
      // with extra 0 gives 49153.
      copy_left = LENGTH_BASE[length_index] + *length_extra;
      copy_distance = DISTANCE_BASE[*distance_symbol] + *distance_extra;
      // A match may not reach before the first output byte.
      if (copy_distance > total_out) return corrupt("distance too far back");
      copy_match(out, capacity, produced);
    }
    return {};
  }

  void copy_match(uint8_t* out, size_t capacity, size_t& produced) {
    const size_t run = std::min<size_t>(copy_left, capacity - produced);
    // Unsigned wraparound followed by the mask gives the window slot copy_distance bytes back.
    size_t from = (window_pos - copy_distance) & WINDOW_MASK;
    for (size_t i = 0; i < run; ++i) {
      // Each byte is read only after put wrote the one before it, so an overlapping match repeats
      // recent output. For example, distance 1 repeats the last byte.
      put(window[from], out, produced);
      from = (from + 1) & WINDOW_MASK;
    }
    copy_left -= static_cast<uint32_t>(run);
  }

  Result<size_t> read(uint8_t* out, size_t capacity) {
    size_t produced = 0;
    while (produced < capacity) {
      if (copy_left > 0) {
        copy_match(out, capacity, produced);
        continue;
      }
      Status status;
      switch (phase) {
        // Returns whatever this call produced; that is 0 only on calls made after the last block
        // has ended.
        case Phase::Done: return produced;
        case Phase::BlockHeader: status = read_block_header(); break;
        case Phase::Stored: status = copy_stored(out, capacity, produced); break;
        case Phase::Coded: status = decode_symbols(out, capacity, produced); break;
      }
      if (!status) return std::move(status).error();
    }
    return produced;
  }
};

Deflate64Inflater::Deflate64Inflater(ByteSupply supply) : state_(std::make_unique<State>()) {
  state_->supply = std::move(supply);
}

Deflate64Inflater::~Deflate64Inflater() = default;

Result<size_t> Deflate64Inflater::read(uint8_t* out, size_t capacity) { return state_->read(out, capacity); }

}  // namespace trevanquil::zip
