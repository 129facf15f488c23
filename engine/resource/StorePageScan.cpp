#include "engine/resource/StorePageScan.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// The database file format's fixed numbers: a 100-byte file header on page 1, b-tree page kinds
// by their first byte, a write-ahead log of a 32-byte header and frames of a 24-byte header each.
constexpr size_t kFileHeader = 100;
constexpr uint8_t kTableLeaf = 0x0D;
constexpr size_t kWalHeader = 32;
constexpr size_t kFrameHeader = 24;

uint32_t be16(std::string_view b, size_t at) { return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]); }
uint32_t be32(std::string_view b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

bool validPageSize(uint32_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// A varint of up to 9 bytes at `at`, bounded by `end`; false when it runs past the end.
bool varint(std::string_view b, size_t& at, size_t end, uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        const uint8_t c = uint8_t(b[at++]);
        if (i == 8) {
            out = (out << 8) | c;
            return true;
        }
        out = (out << 7) | (c & 0x7F);
        if (!(c & 0x80)) return true;
    }
    return true;
}

struct Pages {
    uint32_t size = 0;                   // page size
    uint32_t usable = 0;                 // page size less the reserved bytes at each page's end
    std::vector<std::string_view> page;  // index 0 is page 1
};

struct Row {
    uint64_t rowid = 0;
    std::string value;
};

class Scanner {
public:
    explicit Scanner(const Pages& p) : p_(p) {}

    void leaf(uint32_t number, std::map<std::string, Row>& rows) const {
        std::string_view pg = p_.page[number - 1];
        const size_t h = number == 1 ? kFileHeader : 0;
        if (pg.size() < h + 8 || uint8_t(pg[h]) != kTableLeaf) return;
        const uint32_t cells = be16(pg, h + 3);
        if (h + 8 + size_t(cells) * 2 > p_.usable) return;
        for (uint32_t i = 0; i < cells; ++i) {
            const size_t at = be16(pg, h + 8 + i * 2);
            if (at < h + 8 || at >= p_.usable) continue;
            cell(pg, at, rows);
        }
    }

private:
    // One table-leaf cell: payload size, rowid, the payload's local part, then (when the payload
    // does not fit) the first overflow page's number.
    void cell(std::string_view pg, size_t at, std::map<std::string, Row>& rows) const {
        uint64_t payloadSize = 0, rowid = 0;
        if (!varint(pg, at, p_.usable, payloadSize) || !varint(pg, at, p_.usable, rowid)) return;
        if (payloadSize > 16u << 20) return;  // no save entry is that long: not a real cell
        const size_t u = p_.usable;
        const size_t maxLocal = u - 35;
        size_t local = payloadSize;
        if (payloadSize > maxLocal) {
            const size_t minLocal = (u - 12) * 32 / 255 - 23;
            const size_t k = minLocal + (payloadSize - minLocal) % (u - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (at + local > p_.usable) return;
        std::string payload(pg.substr(at, local));
        if (local < payloadSize) {
            if (at + local + 4 > p_.usable) return;
            uint32_t next = be32(pg, at + local);
            std::set<uint32_t> seen;
            while (payload.size() < payloadSize) {
                if (next == 0 || next > p_.page.size() || !seen.insert(next).second) return;
                std::string_view ov = p_.page[next - 1];
                if (ov.size() < p_.usable) return;
                const size_t take = std::min<size_t>(payloadSize - payload.size(), u - 4);
                payload.append(ov.substr(4, take));
                next = be32(ov, 0);
            }
        }
        record(payload, rowid, rows);
    }

    // A record of exactly two text columns (key, value); anything else is another table's row.
    static void record(std::string_view rec, uint64_t rowid, std::map<std::string, Row>& rows) {
        size_t at = 0;
        uint64_t headerSize = 0;
        if (!varint(rec, at, rec.size(), headerSize) || headerSize > rec.size() || headerSize < at) return;
        std::vector<uint64_t> types;
        while (at < headerSize) {
            uint64_t t = 0;
            if (!varint(rec, at, headerSize, t) || types.size() == 2) return;
            types.push_back(t);
        }
        if (types.size() != 2) return;
        size_t body = headerSize;
        std::string_view text[2];
        for (int i = 0; i < 2; ++i) {
            if (types[i] < 13 || types[i] % 2 == 0) return;
            const uint64_t len = (types[i] - 13) / 2;
            if (body + len > rec.size()) return;
            text[i] = rec.substr(body, len);
            body += len;
        }
        if (text[0].empty()) return;
        auto [it, added] = rows.try_emplace(std::string(text[0]));
        if (added || rowid > it->second.rowid) it->second = {rowid, std::string(text[1])};
    }

    const Pages& p_;
};

// Page numbers the free list holds (its trunk pages and their leaves), when it can be followed.
std::set<uint32_t> freePages(const Pages& p) {
    std::set<uint32_t> out;
    if (p.page.empty() || p.page[0].size() < kFileHeader) return out;
    uint32_t trunk = be32(p.page[0], 32);
    while (trunk != 0 && trunk <= p.page.size() && out.insert(trunk).second) {
        std::string_view t = p.page[trunk - 1];
        if (t.size() < 8) break;
        const uint32_t leaves = be32(t, 4);
        for (uint32_t i = 0; i < leaves && 8 + size_t(i) * 4 + 4 <= t.size(); ++i) {
            const uint32_t leaf = be32(t, 8 + i * 4);
            if (leaf != 0 && leaf <= p.page.size()) out.insert(leaf);
        }
        trunk = be32(t, 0);
    }
    return out;
}

Pages split(const std::string& file, const std::string& wal, uint32_t size, uint32_t reserved) {
    Pages p;
    p.size = size;
    p.usable = size - reserved;
    for (size_t at = 0; at + size <= file.size(); at += size) p.page.emplace_back(file.data() + at, size);
    // The log's frames in order; a later frame of a page is a later state of it.
    if (wal.size() >= kWalHeader && be32(wal, 8) == size) {
        for (size_t at = kWalHeader; at + kFrameHeader + size <= wal.size(); at += kFrameHeader + size) {
            const uint32_t number = be32(wal, at);
            if (number == 0 || number > 1u << 20) continue;
            if (number > p.page.size()) p.page.resize(number);
            p.page[number - 1] = std::string_view(wal.data() + at + kFrameHeader, size);
        }
    }
    return p;
}

std::map<std::string, Row> scanWith(const Pages& p) {
    std::map<std::string, Row> rows;
    const std::set<uint32_t> freed = freePages(p);
    Scanner scan(p);
    for (uint32_t n = 1; n <= p.page.size(); ++n)
        if (!freed.count(n) && p.page[n - 1].size() == p.size) scan.leaf(n, rows);
    return rows;
}

}  // namespace

std::map<std::string, std::string> scanStoreRows(const std::string& file, const std::string& wal) {
    std::vector<std::pair<uint32_t, uint32_t>> layouts;  // page size, reserved bytes
    if (file.size() >= kFileHeader) {
        uint32_t size = be16(file, 16);
        if (size == 1) size = 65536;
        const uint32_t reserved = uint8_t(file[20]);
        if (validPageSize(size) && reserved < size / 2) layouts.push_back({size, reserved});
    }
    // A header too damaged to trust: every page size, keeping the one that finds the most rows.
    if (layouts.empty())
        for (uint32_t size = 512; size <= 65536; size *= 2) layouts.push_back({size, 0});
    std::map<std::string, Row> best;
    for (auto [size, reserved] : layouts) {
        auto rows = scanWith(split(file, wal, size, reserved));
        if (rows.size() > best.size()) best = std::move(rows);
    }
    std::map<std::string, std::string> out;
    for (auto& [key, row] : best) out[key] = std::move(row.value);
    return out;
}

}  // namespace engine
