// Japanese text for the benches, in Shift-JIS, made the way Japanese prose
// runs: kanji followed by hiragana, hiragana alone, katakana words, the
// comma and full stop, now and then a number or a Latin word, rarely
// half-width katakana. How fast it converts depends on this mix, so the
// maker counts it and the benches print it beside their figures.
#ifndef QM_BENCH_COMMON_JAPANESE_TEXT_H
#define QM_BENCH_COMMON_JAPANESE_TEXT_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

class JapaneseTextMaker {
public:
    // The next size bytes of the text (a character may be cut at the end).
    std::string Make(size_t size) {
        std::string text;
        text.reserve(size + 16);
        while (text.size() < size) AddPhrase(text);
        text.resize(size);
        return text;
    }

    // What the text made so far is, by bytes.
    [[nodiscard]] std::string Shares() const {
        const double all = static_cast<double>(ascii_ + kana_ + half_width_ + kanji_ + punctuation_);
        const auto share = [all](size_t bytes) { return all > 0 ? 100.0 * static_cast<double>(bytes) / all : 0.0; };
        char line[160];
        std::snprintf(line, sizeof line,
                      "%.0f %% kanji, %.0f %% kana, %.0f %% punctuation, %.0f %% ASCII, %.1f %% half-width katakana",
                      share(kanji_), share(kana_), share(punctuation_), share(ascii_), share(half_width_));
        return line;
    }

private:
    static constexpr const char kKanji[] =
        "\x93\xfa\x96\x7b\x8c\xea\x95\xb6\x8f\x91\x8e\x9e\x8a\xd4\x90\x6c\x94\x4e\x91\xe5\x92\x86\x8d\x91\x8f\x6f"
        "\x8f\xe3\x89\xba\x90\xb6\x8a\x77\x89\xef\x8e\xd0\x8e\x96\x8e\xa9\x95\xaa\x91\x4f\x8c\xe3\x8d\x73\x8c\xa9"
        "\x8c\xbe\x8e\x76\x8e\xe8\x8b\x43\x90\x56\x8c\x8e\x8d\xa1\x8d\xec\x8b\xc6\x8e\x67\x97\x70\x95\x5c\x8c\x76"
        "\x8e\x5a\x89\xe6\x96\xca\x88\xf3\x8d\xfc\x95\xdb\x91\xb6\x8a\x4a\x95\xc2\x96\xbc\x91\x4f\x8f\x5a\x8f\x8a"
        "\x93\x64\x98\x62\x94\xd4\x8d\x86\x95\x69\x96\xda\x90\x94\x97\xca\x8b\xe0\x8a\x7a\x8d\x87\x8c\x76";
    static constexpr size_t kKanjiCount = (sizeof kKanji - 1) / 2;
    static constexpr const char* const kLatinWords[] = {"AppleWorks", "2026", "PDF", "10", "OK", "Mac"};

    uint32_t Next(uint32_t below) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % below;
    }

    void Add(std::string& text, size_t& count, uint8_t first, uint8_t second) {
        text += static_cast<char>(first);
        text += static_cast<char>(second);
        count += 2;
    }
    void AddKanji(std::string& text, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = 2 * Next(kKanjiCount);
            Add(text, kanji_, static_cast<uint8_t>(kKanji[at]), static_cast<uint8_t>(kKanji[at + 1]));
        }
    }
    void AddHiragana(std::string& text, uint32_t count) {  // 829F to 82F1
        for (uint32_t i = 0; i < count; ++i) Add(text, kana_, 0x82, static_cast<uint8_t>(0x9F + Next(83)));
    }
    void AddKatakana(std::string& text, uint32_t count) {  // 8340 to 8396, without 837F
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t trail = 0x40 + Next(86);
            Add(text, kana_, 0x83, static_cast<uint8_t>(trail >= 0x7F ? trail + 1 : trail));
        }
        if (Next(3) == 0) Add(text, kana_, 0x81, 0x5B);  // the long vowel mark
    }

    void AddPhrase(std::string& text) {
        const uint32_t kind = Next(100);
        if (kind < 50) {
            AddKanji(text, 1 + Next(3));
            AddHiragana(text, 1 + Next(4));
        } else if (kind < 70) {
            AddHiragana(text, 2 + Next(5));
        } else if (kind < 80) {
            AddKatakana(text, 2 + Next(5));
        } else if (kind < 93) {
            const bool full_stop = Next(2) == 0;
            Add(text, punctuation_, 0x81, full_stop ? 0x42 : 0x41);
            if (full_stop && Next(4) == 0) {
                text += '\r';
                ++ascii_;
            }
        } else if (kind < 99) {
            const std::string word = kLatinWords[Next(sizeof kLatinWords / sizeof kLatinWords[0])];
            text += word;
            ascii_ += word.size();
        } else {
            const uint32_t count = 2 + Next(3);
            for (uint32_t i = 0; i < count; ++i) text += static_cast<char>(0xB1 + Next(45));
            half_width_ += count;
        }
    }

    uint32_t seed_ = 1;
    size_t ascii_ = 0;
    size_t kana_ = 0;
    size_t half_width_ = 0;
    size_t kanji_ = 0;
    size_t punctuation_ = 0;
};

}  // namespace bench

#endif
