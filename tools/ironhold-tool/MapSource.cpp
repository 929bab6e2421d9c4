/*
 * Compiles the text form of a map into 32-bit words and encodes words as bytes. The Compiler reads
 * the text line by line: each line loses its comment, is split into words and goes to the handler
 * for its keyword, or to gridRow() while a grid is open. Handlers add to the cells and teams or
 * record an error and carry on, so one run can report several mistakes. After the last line
 * finish() looks for missing parts, and words() lays out the result only if no error was recorded.
 */
#include "MapSource.h"
#include "ToolArgs.h"

#include "MapEnemies.h"

#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 10;
constexpr int kIdSlots = 10;
constexpr int kTopLaneSlots = 8;
// The largest values that fit the 5 bits and 2 bits Cell::word() gives these fields; a larger one
// would spill into the neighbouring bits.
constexpr int kMaxBlock = 31;
constexpr int kMaxCover = 3;

struct Cell {
    bool pass = false;
    bool build = false;
    int block = 0;
    int cover = 0;

    // Packs the cell: bit 0 is pass, bit 1 build, bits 2 to 6 block and bits 7 to 8 cover. Pass
    // and build with block 5 and cover 2 give 1 + 2 + 20 + 256 = 279.
    std::int32_t word() const
    {
        return static_cast<std::int32_t>((pass ? 1 : 0) | (build ? 2 : 0) | block << 2 | cover << 7);
    }
};

struct Team {
    int wave = 0;
    int delay = 0;
    int lane = 0;
    // Slots that are not filled stay 0, the same value a skipped slot gets.
    std::array<int, kIdSlots> ids{};
};

// The returned views point into the caller's text and are valid only as long as it is. A carriage
// return counts as a blank, so files with Windows line ends read the same.
std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        // Blanks at the end of a line leave end equal to at, and no empty word is added.
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Holds the state of a single compilation; nothing resets it, so each source needs a new object.
class Compiler {
public:
    Compiler(std::string_view sourceName) : _sourceName(sourceName)
    {
        // Four symbols exist from the start, in the field order pass, build, block, cover. A
        // legend line cannot redefine them.
        _legend['.'] = {true, false, 0, 0};
        _legend['+'] = {true, true, 0, 0};
        _legend['o'] = {false, true, 0, 0};
        _legend['x'] = {false, false, 0, 0};
    }

    MapCompileResult run(std::string_view text)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            // Counted before the line is handled, so numbers start at 1 and 0 stays free to mean
            // "not seen" in _levelLine and _gridLine.
            ++_line;
            std::string_view line = text.substr(at, end - at);
            // A '#' cuts the line wherever it stands, so it can never serve as a legend symbol.
            if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
                line = line.substr(0, hash);
            handleLine(splitWords(line));
            at = end + 1;
        }
        finish();
        MapCompileResult result;
        result.errors = std::move(_errors);
        if (result.errors.empty())
            result.words = words();
        return result;
    }

private:
    // A line of 0 means the current one; callers pass a number when the mistake belongs to an
    // earlier line or to the file as a whole.
    void error(const std::string& message, int line = 0)
    {
        _errors.push_back(std::string(_sourceName) + ":" + std::to_string(line ? line : _line) + ": " + message);
    }

    void handleLine(const std::vector<std::string_view>& words)
    {
        if (words.empty())
            return;
        // An open grid takes every line that is not blank, keywords included, until 'end'.
        if (_inGrid) {
            gridRow(words);
            return;
        }
        std::string_view keyword = words[0];
        if (keyword == "level")
            level(words);
        else if (keyword == "legend")
            legend(words);
        else if (keyword == "grid")
            gridStart(words);
        else if (keyword == "wave")
            wave(words);
        else if (keyword == "team")
            team(words);
        else
            error("unknown keyword " + quoted(keyword) + " (expected level, legend, grid, wave or team)");
    }

    void level(const std::vector<std::string_view>& words)
    {
        if (_levelLine) {
            error("level given twice (first on line " + std::to_string(_levelLine) + ")");
            return;
        }
        std::optional<int> value = words.size() == 2 ? parseInt(words[1]) : std::nullopt;
        if (!value || *value < 1) {
            error("expected 'level N' with a whole number N of 1 or more");
            return;
        }
        _level = *value;
        _levelLine = _line;
    }

    // A symbol must be defined above the grid rows that use it, because gridRow() looks it up and
    // copies the cell at once. If one flag is bad, the symbol is not defined at all.
    void legend(const std::vector<std::string_view>& words)
    {
        if (words.size() < 2 || words[1].size() != 1) {
            error("expected 'legend SYMBOL [pass] [build] [block=N] [cover=N]' with a one-character symbol");
            return;
        }
        char symbol = words[1][0];
        if (_legend.count(symbol)) {
            error("symbol " + quoted(words[1]) + " is already defined");
            return;
        }
        Cell cell;
        for (std::size_t i = 2; i < words.size(); ++i)
            if (!legendFlag(words[i], cell))
                return;
        _legend[symbol] = cell;
    }

    bool legendFlag(std::string_view flag, Cell& cell)
    {
        if (flag == "pass") {
            cell.pass = true;
            return true;
        }
        if (flag == "build") {
            cell.build = true;
            return true;
        }
        // Tries both numeric flags with the same code. For "block=5" the first prefix matches, "5"
        // is parsed, checked against 0 .. 31 and stored through the pointer to cell.block.
        for (auto [name, field, max] : {std::tuple{"block=", &cell.block, kMaxBlock}, {"cover=", &cell.cover, kMaxCover}}) {
            std::string_view prefix = name;
            if (flag.substr(0, prefix.size()) != prefix)
                continue;
            std::optional<int> value = parseInt(flag.substr(prefix.size()));
            if (!value || *value < 0 || *value > max) {
                error(quoted(flag) + ": " + std::string(prefix.substr(0, prefix.size() - 1)) + " must be 0 .. " +
                      std::to_string(max));
                return false;
            }
            *field = *value;
            return true;
        }
        error("unknown cell flag " + quoted(flag) + " (expected pass, build, block=N or cover=N)");
        return false;
    }

    void gridStart(const std::vector<std::string_view>& words)
    {
        if (words.size() != 1) {
            error("'grid' takes no arguments; the rows follow on their own lines");
            return;
        }
        if (_gridLine) {
            // The second grid is an error but is still opened, so that its rows are not each
            // reported as unknown keywords. Clearing the cells lets its row count start afresh.
            error("grid given twice (first on line " + std::to_string(_gridLine) + ")");
            _cells.clear();
        }
        _gridLine = _line;
        _inGrid = true;
    }

    void gridRow(const std::vector<std::string_view>& words)
    {
        if (words.size() == 1 && words[0] == "end") {
            _inGrid = false;
            // An accepted row adds exactly 8 cells and a refused one none, so the division below
            // gives whole rows. A row refused for its length is therefore missing from this count
            // as well.
            if (_cells.size() != static_cast<std::size_t>(kColumns * kRows))
                error("the grid has " + std::to_string(_cells.size() / kColumns) + " rows; it needs " +
                      std::to_string(kRows));
            return;
        }
        // Blanks inside a row are only for looks: "...x x..." and "...xx..." are the same 8 cells.
        std::string row;
        for (std::string_view word : words)
            row += word;
        if (row.size() != static_cast<std::size_t>(kColumns)) {
            error("a grid row needs " + std::to_string(kColumns) + " cells, this one has " + std::to_string(row.size()));
            return;
        }
        if (_cells.size() >= static_cast<std::size_t>(kColumns * kRows)) {
            error("the grid has more than " + std::to_string(kRows) + " rows");
            return;
        }
        for (char symbol : row) {
            auto found = _legend.find(symbol);
            if (found == _legend.end()) {
                error("cell symbol " + quoted(std::string_view(&symbol, 1)) + " is not in the legend");
                _cells.push_back({});
            } else {
                _cells.push_back(found->second);
            }
        }
    }

    void wave(const std::vector<std::string_view>& words)
    {
        const int next = _waveCount;
        // The number is optional, but if given it must be the next one. A word that is not a
        // number parses to none, which also differs from next.
        if (words.size() > 2 || (words.size() == 2 && parseInt(words[1]) != next)) {
            error("expected 'wave' or 'wave " + std::to_string(next) + "': waves are numbered 0, 1, 2 ... in order");
            return;
        }
        // A wave is known to be empty only when the next one starts; finish() does the same test
        // for the last wave. The error points back to the line of the empty wave.
        if (_waveCount > 0 && _teamsInWave == 0)
            error("wave " + std::to_string(_waveCount - 1) + " has no team", _waveLine);
        ++_waveCount;
        _teamsInWave = 0;
        _waveLine = _line;
    }

    // Reads one team into a record with a fixed number of ids. "team 2.5s left _ soldier*3" gives
    // delay 25 and lane 1, leaves slot 0 at 0 and puts the soldier's id in slots 1 to 3. A team
    // with an error is not stored.
    void team(const std::vector<std::string_view>& words)
    {
        if (_waveCount == 0) {
            error("a team must follow a 'wave' line");
            return;
        }
        if (words.size() < 4) {
            error("expected 'team DELAY LANE ID ...' with at least one enemy");
            return;
        }
        ++_teamsInWave; // counted even when it has errors, so they are not repeated as an empty wave
        Team team;
        team.wave = _waveCount - 1;
        // Delay and lane are both parsed before either is tested, so a line with two mistakes
        // reports both.
        std::optional<int> delay = parseDelay(words[1]);
        std::optional<int> lane = parseLane(words[2]);
        if (!delay || !lane)
            return;
        team.delay = *delay;
        team.lane = *lane;
        const int slots = team.lane == 2 ? kTopLaneSlots : kIdSlots;
        int slot = 0;
        for (std::size_t i = 3; i < words.size(); ++i) {
            std::optional<std::pair<int, int>> ids = parseIds(words[i]);
            if (!ids)
                return;
            for (int n = 0; n < ids->second; ++n, ++slot) {
                // Tested before each store, which keeps the write inside the array. The top lane
                // stops at 8, although its record still has 10 ids.
                if (slot >= slots) {
                    error("too many enemies: the " + std::string(laneName(team.lane)) + " lane has " +
                          std::to_string(slots) + " entry cells");
                    return;
                }
                team.ids[static_cast<std::size_t>(slot)] = ids->first;
            }
        }
        _teams.push_back(team);
    }

    static const char* laneName(int lane) { return lane == 1 ? "left" : lane == 2 ? "top" : "right"; }

    // Returns ticks of a tenth of a second: "25" and "2.5s" both give 25, and "3s" gives 30.
    std::optional<int> parseDelay(std::string_view text)
    {
        bool seconds = !text.empty() && text.back() == 's';
        std::string_view number = seconds ? text.substr(0, text.size() - 1) : text;
        std::optional<int> ticks;
        if (!seconds) {
            ticks = parseInt(number);
        } else if (std::size_t dot = number.find('.'); dot == std::string_view::npos) {
            std::optional<int> whole = parseInt(number);
            if (whole && *whole <= 100000)
                ticks = *whole * 10;
        } else if (number.size() == dot + 2) {
            std::optional<int> whole = parseInt(number.substr(0, dot));
            std::optional<int> tenth = parseInt(number.substr(dot + 1));
            if (whole && tenth && *whole <= 100000 && *tenth >= 0)
                ticks = *whole * 10 + *tenth;
        }
        if (!ticks || *ticks < 0) {
            error("bad delay " + quoted(text) + " (ticks of 0.1 s, or seconds such as 2.5s)");
            return std::nullopt;
        }
        return ticks;
    }

    std::optional<int> parseLane(std::string_view text)
    {
        static const std::map<std::string_view, int> kLanes{{"left", 1}, {"top", 2}, {"right", 3}, {"1", 1}, {"2", 2}, {"3", 3}};
        auto found = kLanes.find(text);
        if (found == kLanes.end()) {
            error("bad lane " + quoted(text) + " (left, top, right or 1, 2, 3)");
            return std::nullopt;
        }
        return found->second;
    }

    /// An id token with an optional repeat ("soldier*3"); yields the id and the count.
    std::optional<std::pair<int, int>> parseIds(std::string_view text)
    {
        int count = 1;
        std::string_view name = text;
        if (std::size_t star = text.find('*'); star != std::string_view::npos) {
            std::optional<int> repeat = parseInt(text.substr(star + 1));
            if (!repeat || *repeat < 1 || *repeat > kIdSlots) {
                error("bad repeat in " + quoted(text) + " (NAME*N with N of 1 .. 10)");
                return std::nullopt;
            }
            count = *repeat;
            name = text.substr(0, star);
        }
        // A skipped slot can be repeated too: "_*3" moves the next enemy three entry cells on.
        if (name == "_" || name == "-" || name == "0")
            return std::pair{0, count};
        // A token that reads as a number is looked up by id only, anything else by name.
        std::optional<MapEnemy> enemy = parseInt(name) ? findMapEnemy(*parseInt(name)) : findMapEnemy(name);
        if (!enemy) {
            error("unknown enemy " + quoted(name) + " (a name from docs/map-format.md or an id the enemy factory knows)");
            return std::nullopt;
        }
        return std::pair{enemy->id, count};
    }

    void finish()
    {
        if (_inGrid)
            error("the grid that starts on line " + std::to_string(_gridLine) + " has no 'end'");
        if (!_levelLine)
            error("no 'level' line", 1);
        if (!_gridLine)
            error("no 'grid'", 1);
        if (_waveCount == 0)
            error("no waves", 1);
        else if (_teamsInWave == 0)
            error("wave " + std::to_string(_waveCount - 1) + " has no team", _waveLine);
    }

    // Layout: the level, 80 cells row by row, then 13 words for each team, namely wave, delay,
    // lane and 10 ids. Two teams make 1 + 80 + 26 = 107 words. A wave appears only as a number in
    // its teams, so one without teams would leave a gap; that is why it is an error.
    std::vector<std::int32_t> words() const
    {
        std::vector<std::int32_t> out;
        out.push_back(_level);
        for (const Cell& cell : _cells)
            out.push_back(cell.word());
        for (const Team& team : _teams) {
            out.push_back(team.wave);
            out.push_back(team.delay);
            out.push_back(team.lane);
            out.insert(out.end(), team.ids.begin(), team.ids.end());
        }
        return out;
    }

    // A view of the caller's string, which must outlive run(); the error texts hold their own
    // copies.
    std::string_view _sourceName;
    int _line = 0;
    std::vector<std::string> _errors;
    std::map<char, Cell> _legend;
    int _level = 0;
    int _levelLine = 0;
    int _gridLine = 0;
    bool _inGrid = false;
    std::vector<Cell> _cells;
    int _waveCount = 0;
    int _teamsInWave = 0;
    int _waveLine = 0;
    std::vector<Team> _teams;
};

} // namespace

MapCompileResult compileMapSource(std::string_view text, std::string_view sourceName)
{
    return Compiler(sourceName).run(text);
}

std::string encodeMapWords(const std::vector<std::int32_t>& words)
{
    std::string bytes;
    bytes.reserve(words.size() * 4);
    for (std::int32_t word : words) {
        // Shifting the unsigned value gives the same bytes on every host, for negative words too.
        // The word 279 (0x117) becomes 17 01 00 00.
        auto value = static_cast<std::uint32_t>(word);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
    return bytes;
}
