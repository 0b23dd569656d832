// tarnwick-cli print as a whole process: the PDF it writes read back with
// pdftotext -bbox (poppler-utils): pages, page labels, the header block at
// its place and every Yardbook cell in its row.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "core/session/session.h"
#include "support/cli_run.h"
#include "support/scripted_prompt.h"

namespace {

using tarnwick::test::cli;
using tarnwick::test::CliRun;

const std::string kRef = std::string(TARNWICK_TEST_DATA) + "/reference/";
constexpr double kInch = 72;          // points
constexpr double kTolerance = 1.44;   // 0.02 inch
constexpr double kSpace = 8 * 0.278;  // a blank in Arial 8: labels end with one

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
using Pages = std::vector<std::vector<Word>>;

// The words of every page of a PDF, as pdftotext -bbox places them.
Pages readPdf(const std::string& pdf) {
    const std::string html = pdf + ".html";
    EXPECT_EQ(std::system(("pdftotext -bbox " + pdf + " " + html).c_str()), 0) << "pdftotext (poppler-utils) missing?";
    const std::string text = tarnwick::readWholeFile(html).value_or("");
    std::filesystem::remove(html);
    Pages pages;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    size_t at = 0;
    while ((at = text.find("<page", at)) != std::string::npos) {
        const size_t end = text.find("</page>", at);
        const std::string body = text.substr(at, end - at);
        pages.emplace_back();
        for (auto it = std::sregex_iterator(body.begin(), body.end(), word); it != std::sregex_iterator(); ++it)
            pages.back().push_back(
                {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
        at = end;
    }
    return pages;
}

const Word* find(const std::vector<Word>& page, const std::string& text) {
    for (const Word& w : page)
        if (w.text == text) return &w;
    return nullptr;
}

}  // namespace

TEST(CommandLinePrint, AllPrintoutsAndTheGraphReadBackFromThePdf) {
    const std::string field = kRef + "holes-partials-import-20x15.fld";
    const std::string pdf = tarnwick::test::tempField("print") + ".pdf";
    CliRun r = cli("print " + field + " --pdf " + pdf +
                   " --yardbook --old --new --all --graph full --field-name 'North 40' --customer 'J. Smith'"
                   " --header 'Tarnwick Grading' --header 'Line two' --header three --header four --header five"
                   " --header six");
    ASSERT_EQ(r.status, 0) << r.err;
    const Pages pages = readPdf(pdf);
    std::filesystem::remove(pdf);
    EXPECT_EQ(r.out, "Printed " + std::to_string(pages.size()) + " pages to " + pdf + "\n");

    // The same field as the desktop program shows it.
    tarnwick::test::ScriptedPrompt prompt;
    tarnwick::Session s(prompt);
    ASSERT_TRUE(s.openField(field));
    const int cols = s.field.NumCols, rows = s.field.NumRows;

    // Page labels: P-G at the foot of each page, right-aligned at the right margin.
    std::vector<std::string> labels;
    for (const auto& page : pages) {
        std::string label;
        for (const Word& w : page)
            if (std::regex_match(w.text, std::regex("[0-9]+-[0-9]+")) && std::abs(w.yMin - 10.5 * kInch) < kTolerance) {
                EXPECT_NEAR(w.xMax, 8.0 * kInch, kTolerance) << w.text;
                label = w.text;
            }
        labels.push_back(label);
    }
    // Yardbook, old and new elevations: 21 or 24 grid columns in two
    // groups of 16; three values: two groups, the second's rows reaching
    // into the summary's room, which takes a page of its own; then the
    // graph page without a label.
    EXPECT_EQ(labels, (std::vector<std::string>{"1-1", "1-2", "1-1", "1-2", "1-1", "1-2", "1-1", "1-2", "2-2", ""}))
        << cols << " x " << rows;

    // The header block on every page of every printout: four lines only.
    for (size_t p = 0; p + 1 < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const auto& page = pages[p];
        const bool headed = labels[p].rfind("1-", 0) == 0;
        EXPECT_EQ(find(page, "FieldName:") != nullptr, headed);
        if (!headed) continue;
        EXPECT_NEAR(find(page, "Grading")->yMin, 0.5 * kInch, kTolerance);
        EXPECT_NE(find(page, "four"), nullptr);
        EXPECT_EQ(find(page, "five"), nullptr);
        EXPECT_NEAR(find(page, "FieldName:")->xMax + kSpace, 1.5 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "North")->xMin, 1.55 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "Customer:")->xMax + kSpace, 1.5 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "J.")->xMin, 1.55 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "Type:")->xMax + kSpace, 7.0 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "Type:")->yMin, 1.0 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "Elevations")->xMax, 8.0 * kInch, kTolerance);
        EXPECT_NEAR(find(page, "Acres")->xMax, 8.0 * kInch, kTolerance);
    }

    // Every Yardbook cell of every station row in its row, across both groups.
    for (int row = 1; row <= rows + 3; ++row) {
        SCOPED_TRACE(row);
        std::multiset<std::string> expected, printed;
        for (int c = 1; c <= cols + 3; ++c) {
            const std::string t = s.results.yardbookText(c, row);
            if (t.find_first_not_of(' ') != std::string::npos) expected.insert(t);
        }
        const std::string caption = tarnwick::yardbookHeader(cols, rows, 0, row);
        for (size_t p : {0, 1}) {
            // The row's line: where its row number (or caption) stands on page 1.
            double y = -1;
            for (const Word& w : pages[0])
                if (w.text == caption && w.xMax < 1.0 * kInch) y = w.yMin;
            if (caption == "  ") continue;
            ASSERT_GE(y, 0) << caption;
            // Slot 1 holds the row numbers on page 1, the first totals column on page 2.
            for (const Word& w : pages[p])
                if (std::abs(w.yMin - y) < 1 && (p == 1 || w.xMax > 1.0 * kInch)) printed.insert(w.text);
        }
        if (caption == "  ") continue;
        EXPECT_EQ(printed, expected);
    }

    // The graph page: all six header lines, the names and the title.
    const auto& graph = pages.back();
    for (const char* t : {"Tarnwick", "two", "three", "four", "five", "six", "North", "Smith", "Full", "Field"})
        EXPECT_NE(find(graph, t), nullptr) << t;
    EXPECT_EQ(find(graph, "FieldName:"), nullptr);
}

TEST(CommandLinePrint, ChoicesAndRefusals) {
    const std::string pdf = tarnwick::test::tempField("print-choices") + ".pdf";
    const struct {
        std::string args;
        int status;
        std::vector<std::string> present, absent;
    } cases[] = {
        // No printout flag: the Yardbook alone.
        {"print " + kRef + "small-6x5.fld --pdf " + pdf, 0, {"Cut", "Summary", "1-1"}, {"SectorDesign"}},
        {"print " + kRef + "three-sectors-40x30.fld --pdf " + pdf +
             " --yardbook --sector-design --graph sector --paper a4 --landscape",
         0,
         {"Cut", "Average", "SectorDesign"},
         {"Summary"}},
        // The graph page is a printout of its own.
        {"print " + kRef + "small-6x5.fld --pdf " + pdf + " --graph survey", 0, {"Survey", "Readings"}, {"Cut", "1-1"}},
        {"print " + kRef + "small-6x5.fld --pdf " + pdf + " --paper tabloid", 2, {}, {}},
        {"print " + kRef + "small-6x5.fld", 2, {}, {}},
        {"print " + kRef + "no-such-field.fld --pdf " + pdf, 2, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::remove(pdf);
        CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(pdf));
            continue;
        }
        const Pages pages = readPdf(pdf);
        std::set<std::string> words;
        for (const auto& page : pages)
            for (const Word& w : page) words.insert(w.text);
        for (const auto& t : c.present) EXPECT_TRUE(words.count(t)) << t;
        for (const auto& t : c.absent) EXPECT_FALSE(words.count(t)) << t;
    }
    std::filesystem::remove(pdf);
}
