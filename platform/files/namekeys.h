// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Name keys: case-folded names as bytes, for the existence cache and the listing's order, and
// the wildcard match on them. Not for use outside platform/files/.

#include <QHash>
#include <QString>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bb::files {

// Units of the two kinds of text the wildcard match runs on: key bytes and QString text.
inline unsigned unitOf(char c) {
    return static_cast<unsigned char>(c);
}
inline unsigned unitOf(QChar c) {
    return c.unicode();
}

// DOS-style wildcard match of case-folded texts: "*" any run, "?" one character.
template <typename View> bool wildcardMatch(View pattern, View text) {
    const auto unit = [](View v, qsizetype i) { return unitOf(v[i]); };
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    const qsizetype pn = qsizetype(pattern.size());
    const qsizetype tn = qsizetype(text.size());
    while (t < tn) {
        if (p < pn && (unit(pattern, p) == '?' || unit(pattern, p) == unit(text, t))) {
            ++p;
            ++t;
        } else if (p < pn && unit(pattern, p) == '*') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pn && unit(pattern, p) == '*')
        ++p;
    return p == pn;
}

// A pattern over the keys of ASCII names. Nearly every pattern of the file list is "*.ext",
// which needs no backtracking: the end of the key is compared straight away.
class BytePattern {
public:
    // A character beyond ASCII never matches one of an ASCII name, so it becomes a byte no
    // such key holds.
    explicit BytePattern(const QString& folded) {
        for (const QChar c : folded)
            m_pattern.push_back(c.unicode() < 0x80 ? char(c.unicode()) : '\x80');
        m_suffixOnly = !m_pattern.empty() && m_pattern[0] == '*' &&
                       m_pattern.find_first_of("*?", 1) == std::string::npos;
    }
    bool matches(std::string_view key) const {
        if (!m_suffixOnly)
            return wildcardMatch(std::string_view(m_pattern), key);
        // From the end backwards: a wrong extension mostly shows in its last letter.
        const size_t n = m_pattern.size() - 1;
        if (key.size() < n)
            return false;
        for (size_t i = 1; i <= n; ++i) {
            if (key[key.size() - i] != m_pattern[m_pattern.size() - i])
                return false;
        }
        return true;
    }

private:
    std::string m_pattern;
    bool m_suffixOnly = false;
};

// Keys: the case-folded name as bytes, for the existence cache and the listing's order. A unit
// of the folded text below 0x80 is one byte, any other three bytes from 0x80 up (its top 4,
// middle 6 and low 6 bits), so that keys compare as bytes in the order of their UTF-16 units,
// the order QString::compare gives, and hold no zero byte (names hold no NUL).
// Nearly all names are ASCII, whose case folding only turns A-Z into a-z: their key is made
// from the entry's bytes directly. Decoding and folding every name into two QStrings was most
// of the time of a big listing. A key follows the folded text, not the raw name, so
// "\u212A.jpg" (with the Kelvin sign) meets "k.jpg".

inline char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Appends the key of the ASCII name `bytes` (`size` bytes) to `out`; false, and `out` as it
// was, when the name is not ASCII.
inline bool appendAsciiKey(std::string& out, const char* bytes, size_t size) {
    const size_t at = out.size();
    out.resize(at + size);
    char* to = &out[at];
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            out.resize(at);
            return false;
        }
        to[i] = foldAscii(bytes[i]);
    }
    return true;
}

// Appends the key of an already folded text.
inline void appendFoldedKey(std::string& out, QStringView folded) {
    for (const QChar c : folded) {
        const unsigned u = c.unicode();
        if (u < 0x80) {
            out.push_back(char(u));
        } else {
            out.push_back(char(0x80 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
}

inline bool isAsciiText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The key of a name asked for.
inline std::string keyOf(const QString& name) {
    std::string key;
    if (isAsciiText(name)) {
        key.reserve(size_t(name.size()));
        for (const QChar c : name)
            key.push_back(foldAscii(char(c.unicode())));
    } else {
        appendFoldedKey(key, name.toCaseFolded());
    }
    return key;
}

// Where one key stands in a run of key bytes.
struct KeySpan {
    quint32 at;
    quint32 size;
};

inline bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// The keys of a folder's ordinary files with their number of spellings (a case-sensitive file
// system may hold "A.jpg" and "a.jpg"): an open-addressing table of places in one run of key
// bytes. A QHash of 100,000 names took 4 ms to build, four times the 1,000 tests after it.
class KeySet {
public:
    // Takes the keys as a listing or a scan read them. The table is made on the first question
    // only: most listings (each refresh of the file list) are followed by none.
    void assign(std::string bytes, std::vector<KeySpan> spans) {
        m_bytes = std::move(bytes);
        m_pending = std::move(spans);
        m_entries.clear();
        m_slots.clear();
        m_built = false;
    }

    // Makes the table now, ahead of the first question.
    void prepare() { build(); }

    int count(std::string_view key) {
        build();
        const quint32 e = m_slots[find(key)];
        return e == 0 ? 0 : m_entries[e - 1].count;
    }

    void add(std::string_view key) {
        build();
        if (const quint32 e = m_slots[find(key)]) {
            ++m_entries[e - 1].count;
            return;
        }
        if (2 * (m_entries.size() + 1) > m_slots.size())
            rehash(m_entries.size() + 1);
        const quint32 at = quint32(m_bytes.size());
        m_bytes.append(key);
        insert(find(key), {at, quint32(key.size()), 1});
    }

    // A key whose last spelling went stays in the table with no spellings.
    void remove(std::string_view key) {
        build();
        const quint32 e = m_slots[find(key)];
        if (e != 0 && m_entries[e - 1].count > 0)
            --m_entries[e - 1].count;
    }

private:
    struct Entry {
        quint32 at;
        quint32 size;
        int count;
    };

    std::string_view keyAt(const Entry& e) const {
        return std::string_view(m_bytes).substr(e.at, e.size);
    }
    static size_t hashOf(std::string_view key) { return qHashBits(key.data(), key.size()); }

    // The slot that holds `key`, or the free one where it belongs.
    size_t find(std::string_view key) const {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            const quint32 e = m_slots[i];
            if (e == 0 || keyAt(m_entries[e - 1]) == key)
                return i;
        }
    }

    void insert(size_t slot, const Entry& entry) {
        m_entries.push_back(entry);
        m_slots[slot] = quint32(m_entries.size());
    }

    // At most half the slots in use keeps the runs short.
    void rehash(size_t entries) {
        size_t size = 16;
        while (size < 2 * entries)
            size *= 2;
        m_slots.assign(size, 0);
        const size_t mask = size - 1;
        for (size_t n = 0; n < m_entries.size(); ++n) {
            size_t i = hashOf(keyAt(m_entries[n])) & mask;
            while (m_slots[i] != 0)
                i = (i + 1) & mask;
            m_slots[i] = quint32(n + 1);
        }
    }

    void build() {
        if (m_built)
            return;
        m_built = true;
        rehash(m_pending.size());
        m_entries.reserve(m_pending.size());
        for (const KeySpan& s : m_pending) {
            const size_t slot = find(std::string_view(m_bytes).substr(s.at, s.size));
            if (m_slots[slot] != 0)
                ++m_entries[m_slots[slot] - 1].count;
            else
                insert(slot, {s.at, s.size, 1});
        }
        m_pending = {};
    }

    std::string m_bytes;
    std::vector<KeySpan> m_pending; // keys read, not yet in the table
    std::vector<Entry> m_entries;
    std::vector<quint32> m_slots; // entry number + 1; 0 for a free slot
    bool m_built = false;
};

} // namespace bb::files
