#include "frontend/runner/case_files.h"
#include "frontend/model/text_helpers.h"

#include <cmath>
#include <charconv>
#include <set>

namespace zomar::runner {

namespace {

std::string before(const std::string& s, const std::string& sep) {
    size_t p = s.find(sep);
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string after(const std::string& s, const std::string& sep) {
    size_t p = s.find(sep);
    return p == std::string::npos ? std::string() : s.substr(p + sep.size());
}

std::string padRight(const std::string& s, size_t width) {
    std::string r = s.substr(0, std::min(s.size(), width));
    r.resize(width, ' ');
    return r;
}

std::string cut(const std::string& s, size_t width) { return s.substr(0, std::min(s.size(), width)); }

long wholeNumber(const std::string& text) { return std::lround(leadingValue(text)); }

std::string elementLabel(const CaseModel& m, size_t e) {
    return "element " + std::to_string(e + 1) + " (" + m.elementNames[e] + ")";
}

// Default texts of the hourly columns 1..8 when a value is empty.
const std::array<const char*, 8> kHourDefaults{"1E+20", "-1E+20", "1E+20", "1E+20", "0", "0", "0", "0"};

}  // namespace

double leadingValue(const std::string& text) {
    std::string t = zomar::TrimBlanks(text);
    // The leading numeric part: sign, digits, one point, an exponent.
    size_t i = 0;
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { num += t[i++]; digits = true; }
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { num += t[i++]; digits = true; }
    }
    if (!digits) return 0.0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ex += t[j++];
        bool expDigits = false;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) { ex += t[j++]; expDigits = true; }
        if (expDigits) num += ex;
    }
    // from_chars reads a decimal point whatever the locale.
    double value = 0.0;
    const char* first = num.data();
    if (*first == '+') ++first;
    std::from_chars(first, num.data() + num.size(), value);
    return value;
}

std::string numField(double value, int decimals, int width) {
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    // Halves are rounded away from zero; very large values are left as they are.
    double rounded = std::fabs(scaled) < 1e15 ? std::round(scaled) / scale : value;
    // to_chars writes a decimal point whatever the locale.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    std::string s(buf, res.ec == std::errc() ? res.ptr : buf);
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) {
        if (!s.empty() && s[0] == '-') s.erase(0, 1);  // no minus sign on a zero
    }
    if (decimals == 0) s += '.';
    if (static_cast<int>(s.size()) > width) return s.substr(0, static_cast<size_t>(width));
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

std::string numField(const std::string& text, int decimals, int width) {
    return numField(leadingValue(text), decimals, width);
}

std::string plainNumber(double value) {
    if (value == 0.0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, res.ec == std::errc() ? res.ptr : buf);
    for (char& c : s)
        if (c == 'e') c = 'E';
    size_t e = s.find('E');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    std::string exp = e == std::string::npos ? std::string() : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    if (mant.rfind("0.", 0) == 0) mant.erase(0, 1);
    else if (mant.rfind("-0.", 0) == 0) mant.erase(1, 1);
    if (!exp.empty()) {
        // Two exponent digits at least, as E+20 or E-05.
        char sign = exp.size() > 1 ? exp[1] : '+';
        std::string digits = exp.substr(2);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        exp = std::string("E") + sign + digits;
    }
    return mant + exp;
}

std::string signedNumber(double value) {
    std::string s = plainNumber(value);
    return value < 0 ? s : " " + s;
}

// ---------------------------------------------------------------- DAT1.DAT

std::vector<std::string> geometryLines(const CaseModel& m, bool withLeakage) {
    std::vector<std::string> out;
    const int n = m.zoneCount;
    if (n > kMaxZones)
        throw CaseDataError("The elements name zone " + std::to_string(n) + "; a case has at most " +
                            std::to_string(kMaxZones) + " zones");
    out.push_back(m.caseText);
    out.push_back(numField(static_cast<double>(n), 2, 7) +
                  numField(static_cast<double>(m.elementNames.size()), 2, 7));
    for (int i = 1; i <= n; ++i) {
        std::string fluid = static_cast<size_t>(i) <= m.fluids.size() ? m.fluids[static_cast<size_t>(i - 1)] : "1";
        out.push_back(numField(fluid, 2, 7));
    }
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            std::string dist = "0", area = "0";
            for (const CaseModel::AdvConn& a : m.advConns) {
                if (a.pair.find(" - ") == std::string::npos) continue;
                if (std::lround(leadingValue(before(a.pair, " - "))) == i &&
                    std::lround(leadingValue(after(a.pair, " - "))) == j) {
                    dist = a.distance;
                    area = a.area;
                    break;
                }
            }
            out.push_back(numField(dist, 2, 7) + numField(area, 2, 7));
        }
    }
    for (size_t e = 0; e < m.elementNames.size(); ++e) {
        auto f = [&](int k) { return zomar::TrimBlanks(m.field(e, k)); };
        auto pct = [&](int k) { return leadingValue(m.field(e, k)) * 0.01; };
        std::string line = padRight(m.elementNames[e], 10);
        line += numField(leadingValue(f(1)) + 1, 2, 10);
        for (int k = 2; k <= 6; ++k) line += numField(f(k), 2, 10);
        line += numField(f(7), 2, 5) + numField(f(8), 2, 5);
        out.push_back(line);

        const double shapeValue = leadingValue(f(1)) + 1;
        const long shape = std::lround(shapeValue);
        if (shapeValue != static_cast<double>(shape) || shape < 1 || shape > 5)
            throw CaseDataError("The shape of " + elementLabel(m, e) + " is not one of 1 to 5");
        // Which of the dimensions A..F (fields 9..14) each shape uses.
        static const int used[6] = {0, 2, 3, 6, 5, 6};
        std::string dims;
        for (int k = 0; k < 6; ++k) dims += k < used[shape] ? numField(f(9 + k), 2, 7) : numField(0.0, 2, 7);

        const bool opaque = !f(15).empty();
        const bool window = !f(20).empty();
        if (opaque == window)
            throw CaseDataError(std::string("The main part of ") + elementLabel(m, e) +
                                (opaque ? " has both a wall and a window" : " has neither a wall nor a window"));
        std::string leak = withLeakage ? numField(f(29), 4, 10) : std::string();
        if (opaque) {
            const bool screen = f(15) == "0";
            dims += numField(screen ? 0.0 : 1.0, 2, 5);
            dims += numField(screen ? 0.0 : leadingValue(f(15)), 2, 5);
            dims += numField(pct(16), 2, 5) + numField(pct(17), 2, 5) + numField(0.0, 2, 5) + leak;
            out.push_back(dims);
            if (!screen) out.push_back(signedNumber(pct(18)) + " " + signedNumber(pct(19)));
        } else {
            dims += numField(6.0, 2, 5) + numField(1.0, 2, 5) + numField(0.0, 2, 5) + numField(0.0, 2, 5);
            dims += numField(f(21).empty() ? 0.0 : 1.0, 2, 5) + leak;
            out.push_back(dims);
            out.push_back(f(20));
        }
        if (f(1) == "2") {
            const bool holeWall = !f(22).empty();
            const bool holeWindow = !f(27).empty();
            if (holeWall == holeWindow)
                throw CaseDataError(std::string("The hole of ") + elementLabel(m, e) +
                                    (holeWall ? " has both a wall and a window" : " has neither a wall nor a window"));
            if (holeWall) {
                const bool screen = f(22) == "0";
                out.push_back(numField(screen ? 0.0 : 1.0, 2, 5) +
                              numField(screen ? 0.0 : leadingValue(f(22)), 2, 5) + numField(pct(23), 2, 5) +
                              numField(pct(24), 2, 5) + numField(0.0, 2, 5));
                if (!screen) out.push_back(signedNumber(pct(25)) + " " + signedNumber(pct(26)));
            } else {
                out.push_back(numField(6.0, 2, 5) + numField(1.0, 2, 5) + numField(0.0, 2, 5) +
                              numField(0.0, 2, 5) + numField(f(28).empty() ? 0.0 : 1.0, 2, 5));
                out.push_back(f(27));
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- DAT2.DAT

std::vector<std::string> wallLines(const CaseModel& m) {
    std::vector<std::string> out;
    std::array<bool, kMaxMaterialNumber + 1> described{};
    out.push_back(m.caseText);
    out.push_back(numField(static_cast<double>(m.walls.size()), 0, 10));
    for (size_t w = 0; w < m.walls.size(); ++w) {
        const CaseModel::Wall& wall = m.walls[w];
        if (zomar::TrimBlanks(wall.name).empty()) {
            // A number the library leaves free: ten layers of mineral wool, so
            // that the following walls keep their numbers.
            out.push_back(numField(10.0, 0, 10));
            for (int k = 0; k < 10; ++k) {
                out.push_back(numField(10.0, 3, 10) + numField(6.0, 0, 10));
                if (!described[6]) {
                    out.push_back(padRight("Mineral wool", 10));
                    out.push_back("0.04 0.24 50");
                    described[6] = true;
                }
            }
            continue;
        }
        const std::string wallLabel = "wall " + std::to_string(w + 1) + " (" + zomar::TrimBlanks(wall.name) + ")";
        out.push_back(numField(static_cast<double>(wall.layers.size()), 0, 10));
        for (const CaseModel::Layer& layer : wall.layers) {
            const long mat = wholeNumber(layer.material);
            if (mat < 1 || mat > kMaxMaterialNumber)
                throw CaseDataError("A layer of " + wallLabel + " names material " + zomar::TrimBlanks(layer.material) +
                                    "; material numbers are 1 to " + std::to_string(kMaxMaterialNumber));
            out.push_back(numField(leadingValue(layer.thickness) / 10.0, 3, 10) + numField(layer.material, 0, 10));
            if (described[static_cast<size_t>(mat)]) continue;
            const CaseModel::Material* found = nullptr;
            for (const CaseModel::Material& row : m.opaque)
                if (std::lround(leadingValue(row.number)) == mat && !zomar::TrimBlanks(row.number).empty()) {
                    found = &row;
                    break;
                }
            if (!found)
                throw CaseDataError("Wall " + std::to_string(w + 1) + " (" + zomar::TrimBlanks(wall.name) +
                                    ") uses material " + std::to_string(mat) +
                                    ", which is not in OPAQUE.LIB");
            if (leadingValue(found->conductivity) == 0.0)
                throw CaseDataError("Material " + std::to_string(mat) + " (" + zomar::TrimBlanks(found->name) +
                                    ") of OPAQUE.LIB has no conductivity");
            out.push_back(padRight(found->name, 10));
            out.push_back(zomar::TrimBlanks(found->conductivity) + " " + zomar::TrimBlanks(found->specificHeat) + " " +
                          zomar::TrimBlanks(found->density));
            described[static_cast<size_t>(mat)] = true;
        }
    }
    return out;
}

// ---------------------------------------------------------------- DAT3.DAT

namespace {

bool hasCurtainedWindow(const CaseModel& m) {
    for (size_t e = 0; e < m.elementNames.size(); ++e) {
        auto f = [&](int k) { return zomar::TrimBlanks(m.field(e, k)); };
        if (!f(20).empty() && !f(21).empty()) return true;
        if (f(1) == "2" && !f(27).empty() && !f(28).empty()) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> siteLines(const CaseModel& m) {
    std::vector<std::string> out;
    auto site = [&](int line) { return m.site[static_cast<size_t>(line - 1)]; };
    out.push_back(m.caseText);
    out.push_back(numField(site(4), 3, 10));
    // The latitude is the first field of line 1 (the whole line when it has no TAB).
    std::string lat = site(1).find('\t') == std::string::npos ? site(1) : before(site(1), "\t");
    out.push_back(numField(lat, 3, 10) + numField(site(2), 3, 10) + numField(site(3), 3, 10));
    for (int line = 6; line <= 11; ++line) out.push_back(numField(site(line), 3, 10));
    if (!hasCurtainedWindow(m)) return out;
    const long y0 = wholeNumber(site(6)), m0 = wholeNumber(site(7));
    const long y1 = wholeNumber(site(9)), m1 = wholeNumber(site(10));
    for (long y = y0; y <= y1; ++y) {
        const long first = y == y0 ? m0 : 1;
        const long last = y == y1 ? m1 : 12;
        for (long mon = first; mon <= last; ++mon) {
            if (mon < 1 || mon > 12)
                throw CaseDataError("The simulation period names month " + std::to_string(mon));
            const CaseModel::MonthCurtain& c = m.curtainSchedule[static_cast<size_t>(mon - 1)];
            const std::string mode = zomar::TrimBlanks(c.mode);
            if (mode != "0" && mode != "1" && mode != "2")
                throw CaseDataError("The curtain schedule of month " + std::to_string(mon) + " has the mode \"" +
                                    c.mode + "\"; modes are 0, 1 and 2");
            out.push_back(mode);
            if (mode == "2") {
                const std::string mask = zomar::TrimBlanks(c.mask);
                if (mask.size() != 24 || mask.find_first_not_of("01") != std::string::npos)
                    throw CaseDataError("The curtain hours of month " + std::to_string(mon) +
                                        " are not 24 digits 0 or 1");
                std::string hours;
                for (char ch : mask) { hours += ch; hours += ' '; }
                out.push_back(hours);
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- DAT4.DAT

namespace {

// One TAB-separated field: the text before the next TAB ("" when no TAB follows).
struct FieldReader {
    std::string rest;
    std::string next() {
        size_t p = rest.find('\t');
        if (p == std::string::npos) {
            rest.clear();
            return {};
        }
        std::string f = rest.substr(0, p);
        rest.erase(0, p + 1);
        return f;
    }
};

std::string monthLength(long month) {
    // February runs to day 29: the schedule is used in every year of the
    // period, so a period that ends in February covers the leap day too.
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw CaseDataError("HVAC_Cal.Inp names month " + std::to_string(month));
    return std::to_string(days[month - 1]);
}

}  // namespace

std::vector<std::string> scheduleSectionLines(const CaseModel& m) {
    const int n = m.zoneCount;
    const int pairs = n * (n - 1) / 2;
    std::vector<std::string> out;
    if (!m.hvacLines) {
        out.push_back(" 0\t 0\t 0\t 0\t");
        out.push_back("");
        out.push_back("Default_Schedule-1 ");
        std::string hour;
        for (const char* d : kHourDefaults) hour += std::string(d) + "\t";
        for (int c = 9; c <= 36; ++c) hour += c < 36 ? "0\t\t" : "0\t";
        for (int z = 1; z <= n; ++z) {
            out.push_back("0\t1E+20\t1E+20");
            out.push_back("2");
            for (const char* period : {"1\t1\t30\t6", "1\t7\t31\t12"}) {
                out.push_back(period);
                out.push_back("24");
                for (int h = 1; h <= 24; ++h)
                    out.push_back(std::to_string(h) + "\t" + std::to_string(h) + "\t" + hour);
            }
        }
        return out;
    }

    const std::vector<std::string>& lines = *m.hvacLines;
    size_t pos = 0;
    auto nextLine = [&](const char* what) -> std::string {
        if (pos >= lines.size())
            throw CaseDataError(std::string("HVAC_Cal.Inp ends before its ") + what);
        return lines[pos++];
    };

    struct Period {
        std::string first, last;
        std::vector<std::array<std::string, 36>> rows;
    };
    struct Zone {
        std::string type;
        std::vector<Period> periods;
    };
    struct Schedule {
        std::string name;
        std::vector<Zone> zones;
    };

    FieldReader l1{nextLine("head line")};
    const long loadFlag = wholeNumber(l1.next());
    const double exchanger = leadingValue(l1.next());
    const double efficiency = leadingValue(l1.next());
    const long bypass = wholeNumber(l1.next());
    // The load-file name is the line's first field (the whole line when no TAB ends it).
    const std::string l2 = nextLine("load-file line");
    const std::string loadFile = l2.find('\t') == std::string::npos ? l2 : before(l2, "\t");
    FieldReader l3{nextLine("schedule count")};
    l3.next();
    const long selected = wholeNumber(l3.next());

    std::vector<Schedule> schedules(4);
    for (int s = 0; s < 4; ++s) {
        schedules[s].name = nextLine("schedule names");
        schedules[s].zones.resize(kMaxZones);
        for (int z = 0; z < kMaxZones; ++z) {
            Zone& zone = schedules[s].zones[static_cast<size_t>(z)];
            FieldReader typeLine{nextLine("zone blocks")};
            zone.type = zomar::TrimBlanks(typeLine.next());
            const long count = wholeNumber(nextLine("period counts"));
            const long type = wholeNumber(zone.type);
            const long limit = type == 0 ? 2 : (type == 1 || type == 2) ? 5 : -1;
            const bool inUse = s == (selected > 0 ? selected - 1 : 0) && z < n;
            if (limit < 0 && inUse)
                throw CaseDataError("HVAC_Cal.Inp gives zone " + std::to_string(z + 1) + " the period type " +
                                    zone.type + "; types are 0, 1 and 2");
            if ((count < 0 || count > std::max(limit, 5L)) || (inUse && count > limit))
                throw CaseDataError("HVAC_Cal.Inp gives zone " + std::to_string(z + 1) + " " +
                                    std::to_string(count) + " periods; at most " +
                                    std::to_string(limit < 0 ? 5 : limit) + " are possible");
            for (long p = 0; p < count; ++p) {
                Period period;
                std::string bounds = nextLine("periods");
                period.first = zomar::TrimBlanks(before(bounds, "\t"));
                period.last = zomar::TrimBlanks(after(bounds, "\t"));
                const long rows = wholeNumber(nextLine("hour-row counts"));
                if (rows < 0 || rows > 24)
                    throw CaseDataError("HVAC_Cal.Inp gives a period of zone " + std::to_string(z + 1) + " " +
                                        std::to_string(rows) + " hour rows; a day has 24");
                for (long r = 0; r < rows; ++r) {
                    FieldReader row{nextLine("hour rows")};
                    row.next();
                    row.next();
                    std::array<std::string, 36> values{};
                    for (int c = 0; c < 8; ++c) values[static_cast<size_t>(c)] = zomar::TrimBlanks(row.next());
                    for (int k = 0; k < pairs; ++k) values[static_cast<size_t>(8 + k)] = zomar::TrimBlanks(row.next());
                    period.rows.push_back(values);
                }
                zone.periods.push_back(std::move(period));
            }
        }
    }
    if (selected > 4) throw CaseDataError("HVAC_Cal.Inp selects schedule " + std::to_string(selected));
    const Schedule& sched = schedules[static_cast<size_t>(selected > 0 ? selected - 1 : 0)];

    // The reader takes four whole numbers here.
    out.push_back(signedNumber(static_cast<double>(loadFlag)) + "\t" +
                  signedNumber(std::round(exchanger)) + "\t" + signedNumber(std::round(efficiency)) + "\t" +
                  signedNumber(static_cast<double>(bypass)) + "\t");
    out.push_back(zomar::TrimBlanks(loadFile));
    out.push_back(sched.name);
    for (int z = 0; z < n; ++z) {
        const Zone& zone = sched.zones[static_cast<size_t>(z)];
        const long type = wholeNumber(zone.type);
        out.push_back((type == 2 ? std::string(" 1") : std::to_string(type)) + "\t1E+20\t1E+20");
        out.push_back(std::to_string(zone.periods.size()));
        for (const Period& period : zone.periods) {
            std::string first, last;
            if (type == 2) {
                const long m0 = wholeNumber(period.first), m1 = wholeNumber(period.last);
                monthLength(m0);
                first = "01\t" + zomar::TrimBlanks(period.first);
                last = monthLength(m1) + "\t" + zomar::TrimBlanks(period.last);
            } else {
                auto dayMonth = [&](const std::string& bound) {
                    size_t slash = bound.find('/');
                    if (slash == std::string::npos)
                        throw CaseDataError("HVAC_Cal.Inp gives zone " + std::to_string(z + 1) +
                                            " the period bound \"" + bound + "\"; a bound is day/month");
                    return bound.substr(0, slash) + "\t" + bound.substr(slash + 1);
                };
                first = dayMonth(period.first);
                last = dayMonth(period.last);
            }
            out.push_back(first + "\t" + last);
            out.push_back("24");
            for (int h = 1; h <= 24; ++h) {
                std::string line = std::to_string(h) + "\t" + std::to_string(h) + "\t";
                const std::array<std::string, 36>* values =
                    static_cast<size_t>(h) <= period.rows.size() ? &period.rows[static_cast<size_t>(h - 1)] : nullptr;
                for (int c = 0; c < 8; ++c) {
                    std::string v = values ? (*values)[static_cast<size_t>(c)] : std::string();
                    line += (v.empty() ? std::string(kHourDefaults[static_cast<size_t>(c)]) : v) + "\t";
                }
                for (int c = 8; c < 36; ++c) {
                    std::string v = values ? (*values)[static_cast<size_t>(c)] : std::string();
                    line += (v.empty() ? std::string("0") : v) + (c < 35 ? "\t\t" : "\t");
                }
                out.push_back(line);
            }
        }
    }
    return out;
}

std::vector<std::string> thermalLoadLines(const CaseModel& m) {
    std::vector<std::string> out;
    const int n = m.zoneCount;
    auto site = [&](int line) { return m.site[static_cast<size_t>(line - 1)]; };
    auto gen = [&](int line) { return zomar::TrimBlanks(m.genPars[static_cast<size_t>(line - 1)]); };

    // Terrain class: 0 without wind recalculation, else the terrain index + 1.
    std::string windAndTerrain = after(site(1), "\t");
    std::string windFlag = before(windAndTerrain, "\t");
    std::string terrainIndex = after(windAndTerrain, "\t");
    std::string terrain = wholeNumber(windFlag) != 0 ? plainNumber(std::round(leadingValue(terrainIndex) + 1)) : "0";
    std::string level = m.accuracyLevel.empty() ? std::string() : m.accuracyLevel.substr(0, 1);
    out.push_back(level + " " + cut(site(12), 7) + " " + cut(site(13), 7) + " " + cut(site(14), 7) + " " +
                  cut(terrain, 7));
    out.push_back(site(5));
    out.push_back(m.caseText);
    out.push_back(gen(1) == "Y" ? "0" : "1");
    out.push_back(numField(gen(6), 0, 10));
    out.push_back(numField(m.outputHeader[0], 0, 10));
    std::string exterior = gen(4).empty() ? (gen(1) == "Y" ? "11.0" : "15.0") : gen(4);
    std::string interior = gen(5).empty() ? "-1" : gen(5);
    out.push_back(gen(3) + " " + exterior + " " + interior + " " + plainNumber(leadingValue(gen(2)) * 0.01));

    // Output selection of the hourly zone-load table.
    if (zomar::TrimBlanks(m.outputHeader[0]) == "2" && zomar::TrimBlanks(m.outputHeader[1]) == "-1") {
        std::string count = std::to_string(-n);
        out.push_back("     1" + std::string(6 - std::min<size_t>(6, count.size()), ' ') + count);
        for (int z = 0; z < n; ++z) {
            std::string digits;
            for (int q = 0; q < 6; ++q)
                if (zomar::TrimBlanks(m.outputFlags[static_cast<size_t>(z)][static_cast<size_t>(q)]) == "-1")
                    digits += static_cast<char>('1' + q);
            out.push_back(digits.empty() ? "0" : digits);
        }
    } else {
        out.push_back("      0      0");
    }
    // Comfort line: the surface-temperature flag of each zone slot.
    std::string comfort;
    const bool surfaceTable = zomar::TrimBlanks(m.outputHeader[2]) == "-1";
    for (int z = 0; z < kMaxZones; ++z)
        comfort += surfaceTable && zomar::TrimBlanks(m.outputFlags[static_cast<size_t>(z)][6]) == "-1" ? '1' : '0';
    out.push_back(comfort + "0");

    for (std::string& line : scheduleSectionLines(m)) out.push_back(std::move(line));

    // Forced ventilation, each zone's block as the thermal program reads it
    // for the zone's fluid: nothing for water, no furniture line for a rock bed.
    for (int v = 1; v <= n; ++v) {
        std::string fluid = static_cast<size_t>(v) <= m.fluids.size() ? zomar::TrimBlanks(m.fluids[static_cast<size_t>(v - 1)]) : "1";
        const long code = wholeNumber(fluid);
        if (code == 2) continue;
        if (code != 3) out.push_back(numField(-1.0, 2, 10));
        out.push_back(numField(0.0, 2, 10));
        const std::string zone = std::to_string(v);
        for (const CaseModel::ForcedVent& r : m.forcedVent)
            if (zomar::TrimBlanks(r.from) == zone) {
                const float flow = static_cast<float>(leadingValue(r.flow));
                out.push_back(numField(std::round(-static_cast<double>(flow)), 0, 10));
            }
        for (const CaseModel::ForcedVent& r : m.forcedVent)
            if (zomar::TrimBlanks(r.to) == zone && zomar::TrimBlanks(r.from) == "0") out.push_back(numField(r.flow, 0, 10));
    }

    // Interior curtains.
    long smallest = 9999, largest = 0;
    for (size_t e = 0; e < m.elementNames.size(); ++e)
        for (int k : {21, 28}) {
            const long key = wholeNumber(m.field(e, k));
            if (key > 0) {
                smallest = std::min(smallest, key);
                largest = std::max(largest, key);
            }
        }
    auto curtainLine = [&](long key, size_t e) {
        // The curtain whose number is the key; a library without numbers
        // counts its lines from 1.
        const CaseModel::Curtain* found = nullptr;
        for (const CaseModel::Curtain& c : m.moveIns)
            if (!zomar::TrimBlanks(c.number).empty() && wholeNumber(c.number) == key) {
                found = &c;
                break;
            }
        if (!found && key >= 1 && static_cast<size_t>(key) <= m.moveIns.size() &&
            zomar::TrimBlanks(m.moveIns[static_cast<size_t>(key - 1)].number).empty())
            found = &m.moveIns[static_cast<size_t>(key - 1)];
        if (!found)
            throw CaseDataError("The curtain of " + elementLabel(m, e) + " is number " + std::to_string(key) +
                                ", which is not in MOVEINS.LIB");
        const CaseModel::Curtain& c = *found;
        return plainNumber(leadingValue(c.absorptance) * 0.01) + " " + zomar::TrimBlanks(c.resistance) + " " +
               plainNumber(leadingValue(c.transmittance) * 0.01) + " ";
    };
    if (largest > 0) {
        if (smallest == largest) {
            out.push_back(numField(0.0, 0, 10));
            for (size_t e = 0; e < m.elementNames.size(); ++e)
                if (wholeNumber(m.field(e, 21)) == largest || wholeNumber(m.field(e, 28)) == largest) {
                    out.push_back(curtainLine(largest, e));
                    break;
                }
        } else {
            out.push_back(numField(2.0, 0, 10));
            for (size_t e = 0; e < m.elementNames.size(); ++e) {
                const long main = wholeNumber(m.field(e, 21));
                if (main > 0) out.push_back(curtainLine(main, e));
                const long hole = wholeNumber(m.field(e, 28));
                if (zomar::TrimBlanks(m.field(e, 1)) == "2" && hole > 0) out.push_back(curtainLine(hole, e));
            }
        }
    }
    return out;
}

}  // namespace zomar::runner
