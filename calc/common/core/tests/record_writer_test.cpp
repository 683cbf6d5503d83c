// The compiled formats and their writer: the same records as formatRecords
// for every output format of the programs and for the editing rules on their
// own (asterisks, F and E editing, repeat counts, reuse of the format), and
// a writer that keeps nothing of one list in the next.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "platform/number_text.h"

namespace {

using zc::CompiledFormat;
using zc::FormatError;
using zc::formatRecords;
using zc::FValue;
using zc::RecordWriter;

// The output formats of the programs, as their sources write them (a TAB
// where they put the separator).
const char* const kProgramFormats[] = {
    "(F0.2)",
    "(F0.4)",
    "('  F',12F8.4)",
    "('  corner',9F9.4)",
    "('  frame ',9F9.4)",
    "('  grid  ',8F9.4)",
    "('  list',19I4)",
    "('  normal',3F10.4,' origin',3F10.3)",
    "('  normal',3F9.4,' origin',3F10.3)",
    "('  optics',8F8.4)",
    "(' ',/,/,/,' ARRAY OF GEOMETRIC FACTORS')",
    "(' ',/,/,3X,'Month',I3,'    Day',I4,/,3X,'Hour Ambient   Solar',2('   Temp   Heating   "
    "Cooling'),/,3"
    "X,15X,'(Igl)',2(7X,6X,'(Wh)',6X,'(Wh)'))",
    "(' ',/,1X,'ENERGY BALANCE FOR VOL',I2,' HR',F3.0,' DAY',I3,' MONTH',I3,/,6X,' SPACE',I2,' "
    "TEMPERATUR"
    "E ',F10.1,/)",
    "(' ',/,2X,'THERE ARE',I3,' SURFACES FACING VOLUME',I3)",
    "(' ',5X,'Total radiation falling on outer surfaces of',' type 2-4,6',F10.1,/,' ',5X,'Total "
    "radiation"
    " entering space ',I3,F10.1)",
    "(' Element',I4,' area',F10.3,' normal',3F8.4)",
    "(' Element',I4,' kind',I3,' insulation',I2,' glass',I3,' W',F9.3,' H',F9.3,' tilt',F8.4)",
    "(' List',20I4)",
    "(' Month',I3,' of the period: movable insulation,',I3,' state(s)')",
    "(' Pair length',F10.2,' area',F10.2)",
    "(' Props',11F8.4)",
    "(' RADF',2E14.6)",
    "(' Surface',I4,' zone',I3,' corners',I3,' points',I3,' area',F10.3,' weight',F9.4)",
    "(' Surface',I4,' zone',I3,' position',I3)",
    "(' Surface',I4,' zone',I3,' position',I3,' corners',I3,' points',I3,' area',F10.3,' "
    "weight',F9.4,' s"
    "ky',F6.3)",
    "(' Surfaces',I5,' grid',I3,' zones',I3)",
    "(' Surfaces',I5,' time step',F6.2)",
    "(' Surfaces',I5,' zones',I3)",
    "(' Title ',A)",
    "(' Zone',I3,' centre',3F10.3,' volume',F12.3,' offset',I5,' surfaces',I3)",
    "(' Zone',I3,' fluid',I3)",
    "(' Zone',I3,' volume',F12.3,' centre',3F10.3,' offset',I5,' surfaces',I3)",
    "(' Zones',I4)",
    "('1',/,/,/,/,/,13X,'S P E C I A L   I N F O R M A T I O N',/)",
    "(/,'  SUM',2F10.1,2X,4F10.1)",
    "(/,' Month',I3,' part',I2,': days ',I2,' to ',I2,' of month',I3,', day of year',I4,', "
    "rotation',F8.2"
    ",' deg')",
    "(/,/,/,10X,'there are a total of',I3,' thermally active',' walls ( maximum is ',I3,' "
    ")',/,10X,'numbe"
    "r of nodes inside the walls is ',I3,' ( maximum is ',I5,' )')",
    "(/,/,/,13X,'W A R N I N G',/,10X,'Total number of internal nodes exceeds',/,10X,'the maximum "
    "number "
    "allowed ( ',I5,' )')",
    "(/,/,1X,'ARRAY OF INFRARED ILLUMINATION TENSORS')",
    "(/,/,1X,'ARRAY OF VISIBLE ILLUMINATION TENSORS')",
    "(/,/,22X,' SPACE  BALANCE ')",
    "(/,/,22X,'SURFACE BALANCES')",
    "(/,/,5X,'THIS VOLUME HAS ',F8.1,' SQ. ',A3,' OF THERMALLY',' ACTIVE WALLS FACING INTO "
    "IT',/,5X,'THE "
    "EFFECTIVE AREA OF INSTANTANEOUS INSOLATION ',/,5X,'FOR THE ENTIRE VOLUME AND ITS VALUE AS A % "
    "OF THE"
    " TOTAL AREA')",
    "(/,/,7X,'VOLUME',I2,' HAS ',F10.0,A5,'OF FURNITURE',', WITH SURF/MASS= ',F12.6,A7)",
    "(/,/,8X,'THE TENSOR MATRICES ARE UNITARY')",
    "(/,12X,'At this point, a minimum of',I4,' nodes',/,12X,'will be required ( maximum is ',I4,' "
    ")',/,/,"
    "12X,'The Zomar system will only admit ',I4,' nodes.',/,12X,'The number of internal nodes will "
    "be det"
    "ermined in ',/,12X,'the program CON, according to the materials and',/,12X,'thickness of each "
    "wall.'"
    ")",
    "(/,12X,'There are',I4,' shapes to be processed',/,12X,'there are',I2,' volumes in this "
    "simulation',/"
    ",12X,'using a total of',I4,' surfaces',/,12X,'there are',I3,' shading screens',/,/)",
    "(/,12X,'there are',I3,' square shapes',/,12X,'there are',I3,' triangular shapes',/,12X,'there "
    "are',I"
    "3,' squares with',I3,' holes',/,12X,'there are',I3,' four sided irregular "
    "shapes',/,12X,'there are',"
    "I3,' five sided shapes')",
    "(/,15X,' VIEW OR ANGLE OR GEOMETRIC FACTORS',/,5X,19I6,/)",
    "(/,15X,F10.1,' IS THE TOTAL ','EXTERNAL RADIATION ','ENTERING THE SPACE',/,1X,'FOR AN ALBEDO "
    "',F10.1"
    ",' PERCENT')",
    "(/,1X)",
    "(/,1X,' THIS WALL IS THE WINDOW IN WALL',I3,' FOR',F8.2,'  PERCENT OF THE AREA')",
    "(/,1X,' WALL',I3,' IS OF GLASS TYPE',I2)",
    "(/,1X,'AMBIENT AIR TEMPERATURE =',F5.1,A6,/,1X,'SKY TEMPERATURE         "
    "=',F5.1,A6,/,1X,'DIRECT NORM"
    "AL INSOLATION=',F8.1,A17,/)",
    "(/,1X,'ELEMENT',I4,' OF KIND',I3,' HAS NO WINDOW TYPE: TAKEN AS OPAQUE')",
    "(/,1X,'WAL TYPE',I3,' HAS',I3,' MATERIALS')",
    "(/,1X,'WALL',I3,'  HAS',I3,'  CORNERS. ',1X,'ITS COORDINATES IN THE REF. ',/,1X,'FRAME SHOULD "
    "BE GIV"
    "EN',1X,'IN A COUNTER-CLOCKWISE SEQUENCE AS SEEN FROM VOLUME',I2)",
    "(/,1X,'WALL',I3,' IS OPAQUE OF TYPE',I3)",
    "(/,2X,'TOTAL AREA ENCLOSING THIS VOLUME',F7.1,/,2X,'OF THIS',F7.1,' IS CONNECTED TO THE "
    "AMBIENT AIR'"
    ",/,2X,' AND   ',F7.1,' IS CONNECTED TO THE GROUND',/,2X,' THE VOLUME ENCLOSED IS',F9.2)",
    "(/,2X,A,A,/,1X,A,I3,/,/,1X,A,F10.2,A)",
    "(/,2X,A,A,/,2X,A)",
    "(/,3X,' MIN AND MAX VALUES FOR HEATING AND COOLING (Wh/h)',/,3X,'VOLUME',3X,'HEATING          "
    "      "
    "',7X,'COOLING',/,12X,'MIN          MAX              MIN          MAX')",
    "(/,3X,' SUMMARY MONTH ',I2,' :')",
    "(/,4X,A)",
    "(/,5X,'Code to interpret columns in table for surface ','balance :',/,5X,'Column 1- surface "
    "number i"
    "n the local counter',/,12X,'2- 4th power radiation gain         ',/,12X,'3- solar and other "
    "external"
    " radiation absorbed',/,12X,'4- total radiation absorbed          ',/,12X,'5- total convection "
    "gain  "
    " ',/,12X,'6- total conduction gain   ',/,12X,'7- energy balance (ideally=0)',/,12X,'8- "
    "surface tempe"
    "rature ',A7,/,/,5X,'Energy rates are measured in ',A6,/)",
    "(/,5X,'Solar angles calculated ',I2,' times per month')",
    "(/,5X,'Space',I2,' - is filled with rocks')",
    "(/,5X,'Space',I2,' - is filled with water')",
    "(/,5X,'Space',I2,/,6X,'is filled with air')",
    "(/,5X,'THIS WALL IS EQUIPED WITH MOVEABLE INSULATION')",
    "(/,5X,'There are ',I3,' walls with',1X,'moveable insulation')",
    "(/,5X,2A)",
    "(/,5X,A,I1,A)",
    "(/,6X,'Internal loads read from file : ',A)",
    "(/,8X,'CONVECTION FROM WALLS',8X,F10.1)",
    "(/,8X,'THERMAL PARAMETERS OF WALL')",
    "(/,A)",
    "(15X,'volume',I3,' has',I3,' surfaces')",
    "(15X,6F8.1)",
    "(16I5)",
    "(16X,'it is filled with ',A5,/)",
    "(1X,'  VOL(',I2,')=',F9.1,'  CENTER=',3F8.2)",
    "(1X,' CONDUCTANCE WALL TYPE',I2,' LAYER',I2,' (HC)=',F8.3,A17)",
    "(1X,' NODE',I2,' IS',F6.2,' ',A5,' FROM OUTSIDE SURFACE')",
    "(1X,' SCREEN',I3,' WILL ONLY BE USED FOR SHADING')",
    "(1X,' THERE ARE',I3,'  WALL TYPES')",
    "(1X,' WITH',I2,' NODES THE ERROR IS',F10.3)",
    "(1X,'ABORT!!!!!  WALL NUMBER',I3,' IS MADE OF GLASS',' BUT IT HAS',I2,' PANES OF "
    "GLASS.....CHECK YOU"
    "R DATA')",
    "(1X,'AREA',F8.1,2X,6F8.1)",
    "(1X,'CORNER',I3,' X=',F8.2,'  Y=',F8.2,'  Z=',F8.2)",
    "(1X,'ELEMENTS',I6)",
    "(1X,'HEAT CAPACITANCE, WALL TYPE',I2,' NODE',I2,' (CM)=',F8.3,A17)",
    "(1X,'I',I3,' IVOL(',I3,')=',I1,' IVOL(',I3,')=',I1,' ADV(',I2,')=',F10.3)",
    "(1X,'LAYER',I3,' IS',F8.3,1X,3A10)",
    "(1X,'MATERIAL M=',I2,' IN LAYER J=',I2,' HAS A THICKNESS',' TAM(M,J)=',F10.4,' ',A5)",
    "(1X,'SURFACE',I3,' IS BLDG COUNTER',I4,1X,' WALL',I3,' AREA =',F7.2)",
    "(1X,'THE GAMMA VALUE OF THIS WALL IS SUFFICIENTLY',/,1X,'SMALL AS TO BE IGNORED',/,' ')",
    "(1X,'THIS WALL HAS A TOTAL  THICKNESS OF',F6.2,' ',A5)",
    "(1X,'THIS WALL WITH A GAMA OF',F9.3,/,1X,'NEEDS',I3,' NODES TO HAVE AN ERROR OF',F10.3,' "
    "PERCENT',/)",
    "(1X,'WALL TYPE',I4,'  ORDER',I3)",
    "(1X,'WALL TYPES',I6)",
    "(1X,'WALL',I3,' DOES NOT RECEIVE SUN AT ALL',/)",
    "(1X,'WALL',I3,7X,6F8.1)",
    "(1X,/,/,3X,A,I3,A,F5.0,/)",
    "(1X,7I10)",
    "(1X,A,F5.2)",
    "(1X,A,I1,A)",
    "(1X,F12.2)",
    "(1X,F17.2,1X,F11.2,1X,F12.2,1X,F14.2)",
    "(1X,I4)",
    "(1X,I7,E13.5,I7,I6,I8,9E14.5)",
    "(2(A,I3))",
    "(2(A,I4))",
    "(2(A,I5))",
    "(20X,'----- STOP 601 -----',/,/,2X,'THE VOLUME OF FURN','ITURE IN SPACE ',I1,' IS GREATER "
    "THAN THE',"
    "/,2X,'VOLUME OF THAT SPACE')",
    "(2A,I2)",
    "(2F10.2)",
    "(2F10.3,F6.3)",
    "(2I10,2F10.2,I10)",
    "(2I3,F10.3,I3,27F8.3)",
    "(2X,'   Total number of nodes= ',I5,', Maximum number of nodes= ',I5)",
    "(2X,'C=',F8.2,' D=',F8.2,' E=',F8.2,' F=',F8.2)",
    "(2X,F5.1,2F10.0)",
    "(2X,I3,1X,19F6.2)",
    "(2X,I3,2F10.1,2X,4F10.1,1X,F10.1)",
    "(3(A,I3))",
    "(3(I4,'\t'),I3,'\t',11(F7.2,'\t'),9(10(F7.2,'\t'),A))",
    "(3(I4,'\t'),I3,'\t',200(F5.1,'\t'))",
    "(3(I5,'\t'))",
    "(3F10.2)",
    "(3I10,F10.2)",
    "(3I3,2F10.3,3F7.3)",
    "(3X,'All surfaces, screens included:',I4)",
    "(3X,'Non-screen surfaces',I4,' of',I4)",
    "(3X,'Sun vector by hour (X, Y, cosine of zenith)')",
    "(3X,'Surface',I4,': normal',3F9.4)",
    "(3X,'Surface',I4,': sunlit area (ft2), hours 1 to 24')",
    "(3X,'VOLUME',I3,' HEATING=',F10.3,'  COOLING=',F10.3)",
    "(3X,'Volume',I3,' Min = ',F5.1,' Max = ',F5.1)",
    "(3X,'Volume',I3,' Temperature= ',F5.1)",
    "(3X,24F3.0)",
    "(3X,A)",
    "(3X,I2,4X,F5.1,3X,F6.1)",
    "(3X,I4,3F9.4)",
    "(3X,I6,3X,2(E10.5,3X,E10.5,7X))",
    "(4I3)",
    "(4I3,2X,9(1X,I2,':',I6))",
    "(4X,' Latitude : ',F7.2,' deg')",
    "(4X,' Rotation about x-axis : ',F7.2,' deg')",
    "(4X,'WALL CONDUCTANCE=',F10.3,/,4X,'DYNA ATTENUATION=',F10.3,/,4X,'EFFECTIVE GAMMA "
    "=',F10.3,/,4X,'TI"
    "ME LAG        =',F10.3,/,4X,'TIME CONSTANT   =',F10.3,/)",
    "(5(I5,'\t'),50(F10.1,'\t'))",
    "(5X,'AND AN EFFECTIVE 24-HR AVERAGE AREA OF',1X,F8.2,/,5X,'OR AN AVERAGE AREA %',F8.2,/,1X)",
    "(5X,'All moveable insulation/curtain is assigned values',/,7X,'of emissivity=',F6.3,', "
    "transmission="
    "',F6.3,/,7X,'and thermal resistance= ',F6.2,A17)",
    "(5X,'The default values assigned to the ','moveable insulation/curtain "
    "are',/,3X,'emissivity=',F6.3,"
    "/,1X,'  transmission=',F6.3,/,1X,'  thermal resistance=',F6.2,A17)",
    "(5X,'The fan connecting the rockbed (space',I3,') and the outside (space',I3,') has the "
    "capacity of'"
    ",F6.0,A4)",
    "(5X,'The moveable insulation/curtain for wall ',I2,' has been assigned the values "
    "',/,5X,'emissivity"
    "=',F6.3,/,'     transmission=',F6.3,/,5X,'thermal resistance=',F6.2,A17)",
    "(5X,'This run of Zomar-Qjx uses data from ',A10)",
    "(5X,19I6)",
    "(5X,5E15.6)",
    "(5X,A)",
    "(5X,A,F10.2,A)",
    "(5X,A,I1,A)",
    "(5X,A,I3,A)",
    "(5X,I4,3X,F6.0,3X,F6.0,' %')",
    "(6(A,F6.2))",
    "(6I5,2F8.2)",
    "(6X,'HVAC calender used : ',A)",
    "(7X,'number of',' daily operating periods is :',I2)",
    "(7X,'period',I2,' is day ',I2.2,'/',I2.2,'-',I2.2,'/',I2.2,' and has','24',' hourly operating "
    "period"
    "(s)')",
    "(7X,'type of calender : ',A)",
    "(7X,A,' has','24',' hourly operating period(s)')",
    "(8X,'AIR EXCHANGE WITH SPACE',I3,3X,F10.1,2X,'(FILLED WITH',A6,')')",
    "(8X,'AIR EXCHANGE WITH THE OUTSIDE',F10.1)",
    "(8X,'AUXILIARY HEATING',12X,F10.1,/,8X,'AUXILIARY COOLING',12X,F10.1,/,8X,'INTERNAL HEAT    "
    "',12X,F1"
    "0.1,/,8X,'NET STORED       ',12X,F10.1)",
    "(8X,I2,'-',I2)",
    "(8X,I2,'-',I2,1X,28F6.1)",
    "(9F7.2)",
    "(A,'    Date    ',I4.4,'-',I2.2,'-',I2.2)",
    "(A,'    Time    ',I2.2,':',I2.2,':',I2.2)",
    "(A,2F14.6)",
    "(A,F10.4,1X,A)",
    "(A,F13.6)",
    "(A,I2)",
    "(A,I3)",
    "(A,I3,A,A,I3,A)",
    "(A,I3,A,I3,A,I3)",
    "(A,I3,A,I5,A)",
    "(A,I4)",
    "(A,I4,A,F12.2,A)",
    "(A100)",
    "(F10.1)",
    "(F10.2)",
    "(F10.3)",
    "(F12.3)",
    "(F13.2)",
    "(I1)",
    "(I10,F10.2,I10)",
    "(I2.2)",
    "(I2.2,'\t',I2.2,'\t',I1,'\t',30(F5.1,'\t'))",
    "(I3)",
    "(I3.3,A,I3.3)",
    "(I4,'-',I2.2,'-',I2.2)",
    "(I4,A,2I4,3F10.3)",
    "(I4,A,3F10.3)",
    "(I4.4,'-',I2.2,'-',I2.2)",
    "(I5)",
    "(I5,1X,A10)",
    "(I5,2F14.6,I12)",
    "(I6.6)",
};

// Formats for what the programs' formats leave out: positions, colons,
// Hollerith and doubled quotes, exponent widths, natural widths, nested and
// repeated groups, repeated literals.
const char* const kOtherFormats[] = {
    "(T5,A,T2,A)",
    "(I3,TL2,A1,TR3,I2)",
    "(10X,T3,I2,T12,'x')",
    "(I2,:,' and',I2)",
    "(:,'lead',I3)",
    "(3Habc,I2)",
    "(\"a\"\"b\",2X,A)",
    "('it''s',I2)",
    "(E11.3E3,1X,E8.1)",
    "(F0.3,1X,I0,1X,F0.0)",
    "(I5.0,I3.3,I1)",
    "(2(2(I2,'|'),'/'),F6.2)",
    "(3'ab',I1)",
    "(I2/I2,//)",
    "(/)",
    "()",
    "(A,1X,A5,A1)",
    "(F25.17,F30.18,F40.20)",
    "(F20.0,F22.1,F24.3)",
    "(5X)",
    "(1X,I4,'-',I2.2,2X)",
    "(2(F8.3,/),A3)",
    "(D12.4,E12.4)",
    "( I3 , F6.2 )",
};

// The fields of one use of FORMAT (COUNT of them), by trying a number for
// each in turn: true where the field takes a text (A).
std::vector<bool> textFields(const std::string& format, std::size_t count) {
    std::vector<bool> text;
    std::vector<FValue> values;
    for (std::size_t k = 0; k < count; ++k) {
        values.emplace_back(1.0);
        bool isText = false;
        try {
            formatRecords(format, values);
        } catch (const FormatError& e) {
            isText = std::string(e.what()).find("for an A field") != std::string::npos;
            values.back() = std::string("x");
        }
        text.push_back(isText);
    }
    return text;
}

// Numbers of every sort that a field meets: small and large, ties of the
// decimal rounding and their neighbours, integers, zeros of both signs,
// values at and beyond a field's width, subnormals, infinities and NaN.
class Values {
  public:
    explicit Values(unsigned seed) : rng_(seed) {}

    double real() {
        switch (pick(10)) {
            case 0:
                return uniform(-1.0, 1.0);
            case 1:
                return uniform(-1000.0, 1000.0);
            case 2:
                return signedPow(uniform(-8.0, 20.0));
            case 3: {  // a tie of the rounding to D decimals, or next to one
                const int d = static_cast<int>(pick(8));
                double v = (std::floor(uniform(-1e5, 1e5)) + 0.5) / std::pow(10.0, d);
                if (pick(2)) v = std::nextafter(v, pick(2) ? 1e300 : -1e300);
                return v;
            }
            case 4:
                return std::round(uniform(-1e6, 1e6)) / 100.0;  // two decimals as typed
            case 5:
                return std::ldexp(uniform(0.5, 1.0), static_cast<int>(pick(140)) - 70) *
                       (pick(2) ? 1 : -1);
            case 6: {  // around the widths of the fields: 9.95, 99.95, 999.95, ...
                const double edge =
                    std::pow(10.0, static_cast<int>(pick(9))) - 0.05 / std::pow(10.0, pick(3));
                return (pick(2) ? 1 : -1) * std::nextafter(edge, pick(2) ? 1e300 : 0.0);
            }
            case 7: {
                static const double special[] = {0.0,
                                                 -0.0,
                                                 0.5,
                                                 -0.5,
                                                 0.05,
                                                 -0.05,
                                                 0.15,
                                                 2.675,
                                                 1e15,
                                                 -1e15,
                                                 std::nextafter(1e15, 0.0),
                                                 9.999999e14,
                                                 1e16,
                                                 1.5e17,
                                                 9.2e18,
                                                 1e300,
                                                 -1e300,
                                                 1e308,
                                                 std::numeric_limits<double>::denorm_min(),
                                                 -std::numeric_limits<double>::min(),
                                                 std::numeric_limits<double>::infinity(),
                                                 -std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::quiet_NaN()};
                return special[pick(std::size(special))];
            }
            case 8:
                return std::round(uniform(-3e4, 3e4));
            default:
                return static_cast<float>(uniform(-100.0, 100.0));  // a 32-bit value widened
        }
    }

    long long integer() {
        switch (pick(4)) {
            case 0:
                return static_cast<long long>(pick(10)) - 5;
            case 1:
                return static_cast<long long>(uniform(-2e5, 2e5));
            case 2:
                return static_cast<long long>(signedPow(uniform(0.0, 18.5)));
            default: {
                static const long long special[] = {0,
                                                    -1,
                                                    99,
                                                    100,
                                                    -99,
                                                    -100,
                                                    9999,
                                                    -9999,
                                                    2147483647,
                                                    -2147483648LL,
                                                    std::numeric_limits<long long>::max(),
                                                    std::numeric_limits<long long>::min()};
                return special[pick(std::size(special))];
            }
        }
    }

    std::string text() {
        std::string s(pick(14), ' ');
        for (char& c : s) c = static_cast<char>('a' + pick(26));
        if (!s.empty() && pick(4) == 0) s[pick(s.size())] = ' ';
        return s;
    }

    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

  private:
    double uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng_);
    }
    double signedPow(double e) { return (pick(2) ? 1.0 : -1.0) * std::pow(10.0, e); }
    std::mt19937_64 rng_;
};

// FORMAT with VALUES through formatRecords and through WRITER: the same
// records, or the same error.
void expectSameRecords(const std::string& format, const std::vector<FValue>& values,
                       RecordWriter& writer) {
    std::vector<std::string> expected;
    std::string expectedError;
    try {
        expected = formatRecords(format, values);
    } catch (const FormatError& e) {
        expectedError = e.what();
    }
    std::vector<std::string> got;
    std::string gotError;
    try {
        const CompiledFormat compiled(format);
        writer.start(compiled);
        for (const FValue& v : values) {
            if (auto i = std::get_if<long long>(&v))
                writer << *i;
            else if (auto d = std::get_if<double>(&v))
                writer << *d;
            else
                writer << std::get<std::string>(v);
        }
        got = writer.finish().records();
    } catch (const FormatError& e) {
        gotError = e.what();
    }
    std::string shown;
    for (const FValue& v : values) {
        if (auto i = std::get_if<long long>(&v))
            shown += std::to_string(*i) + " ";
        else if (auto d = std::get_if<double>(&v))
            shown += zc::numberText(*d) + " ";
        else
            shown += "'" + std::get<std::string>(v) + "' ";
    }
    ASSERT_EQ(gotError, expectedError) << format << " with " << shown;
    ASSERT_EQ(got, expected) << format << " with " << shown;
}

// Value lists for FORMAT of every length up to two and a half uses of the
// format (so the format starts again on new records), at most 300 values;
// one writer for all.
void checkFormat(const std::string& format, RecordWriter& writer, Values& gen, int lists) {
    std::size_t perUse = 0;
    try {
        perUse = CompiledFormat(format).fields();
    } catch (const FormatError&) {
    }
    const std::vector<bool> text = textFields(format, perUse);
    const std::size_t longest = std::min<std::size_t>(300, perUse == 0 ? 2 : perUse * 5 / 2);
    for (int l = 0; l < lists; ++l) {
        const std::size_t n = l == 0 ? 0 : l == 1 ? longest : gen.pick(longest + 1);
        std::vector<FValue> values;
        for (std::size_t k = 0; k < n; ++k) {
            if (perUse > 0 && text[k % perUse])
                values.emplace_back(gen.text());
            else if (gen.pick(3) == 0)
                values.emplace_back(gen.integer());
            else
                values.emplace_back(gen.real());
        }
        expectSameRecords(format, values, writer);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(CompiledFormat, GivesTheRecordsOfTheInterpreterForEveryFormatOfThePrograms) {
    RecordWriter writer;
    Values gen(20240611);
    for (const char* f : kProgramFormats) {
        checkFormat(f, writer, gen, 100);
        if (HasFatalFailure()) return;
    }
}

TEST(CompiledFormat, GivesTheRecordsOfTheInterpreterForPositionsColonsAndGroups) {
    RecordWriter writer;
    Values gen(77);
    for (const char* f : kOtherFormats) {
        checkFormat(f, writer, gen, 60);
        if (HasFatalFailure()) return;
    }
}

// A real in an F field: every width and number of decimals the programs use
// and more, over many values, digit for digit as the interpreter edits them.
TEST(CompiledFormat, FixedEditingHasTheInterpretersDigits) {
    RecordWriter writer;
    Values gen(4711);
    const int widths[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 17, 20, 25, 30, 40};
    for (int w : widths)
        for (int d = 0; d <= 20; ++d) {
            if (w != 0 && d >= w) continue;
            const std::string format = "(F" + std::to_string(w) + "." + std::to_string(d) + ")";
            for (int i = 0; i < 600; ++i) {
                const double v = gen.real();
                expectSameRecords(format, {v}, writer);
                if (HasFatalFailure()) return;
            }
        }
}

TEST(CompiledFormat, IntegerAndTextEditingHaveTheInterpretersFields) {
    RecordWriter writer;
    Values gen(99);
    for (const char* format : {"(I1)", "(I2)", "(I3)", "(I5)", "(I10)", "(I20)", "(I0)", "(I2.2)",
                               "(I4.3)", "(I6.6)", "(I3.0)", "(I25.22)"})
        for (int i = 0; i < 400; ++i) {
            // Integers, and reals rounded into the field.
            if (i % 2)
                expectSameRecords(format, {gen.integer()}, writer);
            else
                expectSameRecords(format, {gen.real()}, writer);
            if (HasFatalFailure()) return;
        }
    for (const char* format : {"(A)", "(A1)", "(A5)", "(A12)", "(1X,A3,'|',A)"})
        for (int i = 0; i < 200; ++i) {
            expectSameRecords(format, {gen.text(), gen.text()}, writer);
            if (HasFatalFailure()) return;
        }
}

// The fields by their rules, each record derived by hand.
TEST(CompiledFormat, WritesFieldsRecordsAndReuse) {
    RecordWriter w;
    const CompiledFormat row("(3(I4,'\t'),I3,'\t',3(F5.1,'\t'))");
    w.write(row, 2009, 1, 31, 24, 21.34, -0.04, 12345.6);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w.front(), "2009\t   1\t  31\t 24\t 21.3\t  0.0\t*****\t");
    // Fewer values: output stops at the first field without one.
    w.write(row, 2009, 2);
    EXPECT_EQ(w.front(), "2009\t   2\t");
    // More values than fields: the format starts again on a new record.
    const CompiledFormat pair("(2(I2,'|'))");
    w.write(pair, 1, 2, 3);
    EXPECT_EQ(w.records(), (std::vector<std::string>{" 1| 2|", " 3|"}));
    const CompiledFormat slashes("(/,3X,'Month',I3,/)");
    w.write(slashes, 7);
    EXPECT_EQ(w.records(), (std::vector<std::string>{"", "   Month  7", ""}));
    // Ties away from zero; leading zero dropped where the field is narrow.
    const CompiledFormat f("(F5.2,F4.2,F3.2,F6.0,E12.4)");
    w.write(f, 0.125, -0.5, 0.5, 12.0, 1234.5);
    EXPECT_EQ(w.front(), " 0.13-.50.50   12.  0.1235E+04");
    // An integer in a real field, a real in an integer field.
    const CompiledFormat mixed("(F7.2,I4)");
    w.write(mixed, 5, 2.6);
    EXPECT_EQ(w.front(), "   5.00   3");
    // Texts: right-aligned in a wider field, cut in a narrower one.
    const CompiledFormat texts("(A6,A2,A)");
    w.start(texts) << "abc" << std::string("abc") << std::string_view("free");
    EXPECT_EQ(w.finish().front(), "   abcabfree");
}

// Single fields at the edges of the in-place editing, each record derived
// by hand: ties, signs of values that round to zero, a leading zero dropped
// or not, fields that overflow into stars, products too wide for 64 bits,
// fields wider than the short copies, and more leading zeros than digits;
// the interpreter gives the same.
TEST(CompiledFormat, EditsTheEdgesOfFixedAndIntegerFields) {
    struct Case {
        const char* format;
        FValue value;
        std::string record;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::ldexp(1.0, -18);  // 0.000003814697265625 exactly
    const std::vector<Case> cases = {
        {"(F3.0)", 2.5, " 3."},
        {"(F4.0)", -2.5, " -3."},
        {"(F3.1)", 0.25, "0.3"},
        {"(F3.1)", -0.25, "-.3"},
        {"(F2.1)", -0.25, "**"},
        {"(F5.1)", -0.04, "  0.0"},
        {"(F4.1)", -0.0, " 0.0"},
        {"(F4.1)", -0.06, "-0.1"},
        {"(F3.1)", 9.94, "9.9"},
        {"(F3.1)", 9.96, "***"},
        {"(F2.1)", 0.94, ".9"},
        {"(F2.1)", 0.96, "**"},
        {"(F0.1)", 3.25, "3.3"},
        {"(F6.2)", std::numeric_limits<double>::denorm_min(), "  0.00"},
        {"(F5.1)", std::numeric_limits<double>::quiet_NaN(), "  NaN"},
        {"(F5.1)", -inf, " -Inf"},
        {"(F20.6)", 123456789.125, "    123456789.125000"},
        {"(F30.17)", -123456.5, "     -123456.50000000000000000"},  // digits beyond 64 bits
        {"(F10.3)", 2.0005, "     2.001"},          // 2.000500000000000078 rounds up
        {"(F13.1)", 429496729.5, "  429496729.5"},  // the largest value edited in 32 bits
        {"(F13.1)", 429496729.6, "  429496729.6"},
        {"(F13.1)", -1e-2 + 999.0, "        999.0"},
        {"(F22.17)", tiny, "   0.00000381469726563"},
        {"(F22.17)", -tiny, "  -0.00000381469726563"},
        {"(F19.17)", -tiny, "-.00000381469726563"},
        {"(F40.2)", -1.5, std::string(35, ' ') + "-1.50"},
        {"(F33.1)", 1e14, std::string(16, ' ') + "100000000000000.0"},
        {"(I3)", -100LL, "***"},
        {"(I0)", 0LL, "0"},
        {"(I2.0)", 0LL, "  "},
        {"(I5.3)", -7LL, " -007"},
        {"(I60.55)", -7LL, "    -" + std::string(54, '0') + "7"},
        {"(I20)", std::numeric_limits<long long>::min(), "-9223372036854775808"},
        {"(I11)", 4294967295LL, " 4294967295"},  // the largest integer edited in 32 bits
        {"(I11)", -4294967296LL, "-4294967296"},
        {"(I3)", 10LL, " 10"},
        {"(I4)", 2.5, "   3"},
    };
    RecordWriter writer;
    for (const Case& c : cases) {
        expectSameRecords(c.format, {c.value}, writer);
        if (HasFatalFailure()) return;
        EXPECT_EQ(writer.front(), c.record) << c.format;
    }
}

// A column separator is written with the field before it, which must give
// the record of the steps in their order: a colon after it, a tab back
// over it, a group that starts again.
TEST(CompiledFormat, SeparatorsAfterFieldsKeepTheOrderOfTheSteps) {
    struct Case {
        const char* format;
        std::vector<FValue> values;
        std::vector<std::string> records;
    };
    const std::vector<Case> cases = {
        {"(I2,'|',:,'x')", {1LL}, {" 1|"}},
        {"(I2,'|',:,'x')", {1LL, 2LL}, {" 1|x", " 2|"}},
        {"(I3,'|',T2,I1)", {5LL, 7LL}, {" 75|"}},
        {"(F4.1,'|',TL2,A1)", {1.5, std::string("z")}, {" 1.z|"}},
        {"(2(I1,';'))", {1LL, 2LL, 3LL}, {"1;2;", "3;"}},
        {"(A,'\t',F5.1,'\t')", {std::string("ab"), -1.25}, {"ab\t -1.3\t"}},
    };
    RecordWriter writer;
    for (const Case& c : cases) {
        expectSameRecords(c.format, c.values, writer);
        if (HasFatalFailure()) return;
        EXPECT_EQ(writer.records(), c.records) << c.format;
    }
}

// Integers in the I fields of the short path and just beyond it (too wide,
// more minimum digits than the width, beyond 32 bits, no digits for a zero),
// with and without a separator: the interpreter's records, written value by
// value and as a run.
TEST(CompiledFormat, ShortIntegerFieldsGiveTheInterpretersRecords) {
    const long long big = 4294967295LL;
    const std::vector<long long> edges = {0,
                                          1,
                                          -1,
                                          9,
                                          -9,
                                          10,
                                          99,
                                          -99,
                                          100,
                                          -100,
                                          999,
                                          -999,
                                          1000,
                                          9999,
                                          2009,
                                          -2009,
                                          12345,
                                          big,
                                          -big,
                                          big + 1,
                                          -big - 1,
                                          std::numeric_limits<long long>::max(),
                                          std::numeric_limits<long long>::min()};
    const char* const fields[] = {"I1",   "I2",   "I3",  "I4",  "I5",     "I2.2", "I4.4", "I5.3",
                                  "I3.0", "I1.0", "I11", "I32", "I32.32", "I33",  "I3.4", "I0"};
    RecordWriter writer;
    for (const char* field : fields)
        for (const std::string& format :
             {"(" + std::string(field) + ")", "(3(" + std::string(field) + ",'\t'))"})
            for (long long a : edges)
                for (long long b : {0LL, -7LL, big}) {
                    expectSameRecords(format, {a, b}, writer);
                    if (HasFatalFailure()) return;
                    // The same values as one run, the format used again
                    // for the last of them.
                    const CompiledFormat compiled(format);
                    ASSERT_EQ(writer.start(compiled).integers({a, b, a, b}).finish().records(),
                              formatRecords(format, {a, b, a, b}))
                        << format << " with " << a << " " << b;
                }
}

// A row's reals written in one call: the records of the same values written
// one by one, and of the interpreter, for the edges of the short path
// (ties, signs of values that round to zero, a leading zero dropped, stars,
// the last value edited in 32 bits and the first beyond, values too large or
// not finite) in the fields of the result tables and beyond the short path
// (too wide, too many decimals), with separators, steps in between, positions
// and the format started again.
TEST(CompiledFormat, RealsOfARowGiveTheRecordsOfValueByValue) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double den = std::numeric_limits<double>::denorm_min();
    const std::vector<double> edges = {
        0.0,          -0.0,         0.5,           -0.5,        1.5,         2.5,
        -2.5,         0.25,         -0.25,         0.125,       0.05,        -0.05,
        0.45,         0.15,         2.675,         0.04,        -0.04,       0.005,
        -0.005,       0.0005,       -0.0004,       9.95,        9.96,        -9.96,
        99.995,       999.95,       9999.95,       99999.95,    12345.6,     -12345.6,
        0.94,         0.96,         -0.96,         den,         -den,        1e-300,
        -1e-300,      429496729.5,  429496729.6,   42949672.95, 4294967.295, 4294967295.0,
        4294967295.5, 4294967296.0, -4294967296.0, 1e15,        -1e15,       1e300,
        inf,          -inf,         nan,           -nan,        21.34,       196.0,
        -0.06,        1234.5,       0.0625,        -0.0625,     1.0 / 3.0,   -2.0 / 3.0};
    const char* const fields[] = {"F5.1",  "F6.1",  "F7.2",  "F10.1", "F10.0", "F10.3", "F8.3",
                                  "F6.3",  "F7.3",  "F3.0",  "F1.0",  "F2.1",  "F4.2",  "F12.8",
                                  "F32.8", "F33.8", "F20.9", "F0.2",  "F13.1", "F11.0"};
    Values gen(314159);
    RecordWriter byRow, byValue;
    for (const char* field : fields) {
        const std::string f = field;
        // Separators, a wide literal, a step in between, positions (fields
        // written over the record's text after a tab back), a group started
        // again on a new record.
        const std::vector<std::string> formats = {
            "(8(" + f + ",'\t'))",        "(5" + f + ")",
            "(3(" + f + ",' | '))",       "(2(" + f + ",'\t'),I3,'\t',4(" + f + ",'\t'))",
            "(3(" + f + ",1X,T3))",       "(2(" + f + ",';'),:,'end')",
            "(3" + f + ",T1,3" + f + ")", "(3(" + f + ",';'),T2,3(" + f + ",';'))"};
        for (const std::string& format : formats) {
            const CompiledFormat compiled(format);
            std::vector<double> values = edges;
            for (int i = 0; i < 100; ++i) values.push_back(gen.real());
            // Rows of every length up to 11 values, taken in turn from the table.
            for (std::size_t first = 0; first < values.size(); first += 3) {
                const std::size_t n = std::min<std::size_t>(1 + first % 11, values.size() - first);
                std::vector<FValue> list;
                byRow.start(compiled);
                byValue.start(compiled);
                const bool integerStep = format.find("I3") != std::string::npos;
                if (integerStep) {
                    // The two reals before the integer, then the rest.
                    const std::size_t before = std::min<std::size_t>(2, n);
                    // (The rest may be empty: its start is then one past the end.)
                    byRow.reals(values.data() + first, before) << 7;
                    byRow.reals(values.data() + first + before, n - before);
                    for (std::size_t k = 0; k < n; ++k) {
                        byValue << values[first + k];
                        list.emplace_back(values[first + k]);
                        if (k + 1 == before) {
                            byValue << 7;
                            list.emplace_back(7LL);
                        }
                    }
                } else {
                    byRow.reals(values.data() + first, n);
                    for (std::size_t k = 0; k < n; ++k) {
                        byValue << values[first + k];
                        list.emplace_back(values[first + k]);
                    }
                }
                std::string shown;
                for (std::size_t k = 0; k < n; ++k)
                    shown += zc::numberText(values[first + k]) + " ";
                const std::vector<std::string> row = byRow.finish().records();
                ASSERT_EQ(row, byValue.finish().records()) << format << " with " << shown;
                ASSERT_EQ(row, formatRecords(format, list)) << format << " with " << shown;
            }
        }
    }
}

// Long rows of like fields, as the result tables write them, each through a
// writer new to it (so its buffer grows within a run): the records of the
// same values written one by one, and of the interpreter. Each row is broken
// at a field by a value the short path does not edit, by asterisks, by a
// field of another width, decimals or separator, by a text, or by the end of
// the format, which starts again on a new record.
TEST(CompiledFormat, LongRowsOfLikeFieldsGiveTheRecordsOfValueByValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* format;
        std::size_t count;  // values, the texts among them included
    };
    const Row rows[] = {
        {"(I5,'\t',50(F10.1,'\t'))", 51},  // the zone loads: the sequence, 50 columns
        {"(200(F5.1,'\t'))", 64},          // the exterior surfaces, a run of 64
        {"(30(F5.1,'\t'))", 75},           // the surfaces: the format two and a half times
        {"(11(F7.2,'\t'),9(10(F7.2,'\t'),A))", 55},  // the air flows, a text after each zone
        {"(4F5.1,3F10.0,2F7.2)", 20},                // no separators; widths and decimals change
        {"(3(F5.1,'\t'),3(F5.1,';'),F5.2,'\t',F6.1,'\t')", 24},  // separators change
        {"(8(F10.3,'\t'),8F7.3)", 40},                           // the comfort hours' decimals
        {"(40(F12.4,'\t'))", 40},  // a width without constants of its own
    };
    // The value at a row's break, between ordinary ones.
    const double breaks[] = {nan, 1e300, -0.0, 99999.95, -9999.96, 4294967296.0, 0.05, -0.04};
    Values gen(271828);
    for (const Row& row : rows) {
        const CompiledFormat compiled(row.format);
        const std::vector<bool> text = textFields(row.format, row.count);
        for (std::size_t at = 0; at <= row.count; at += 7) {
            for (double odd : breaks) {
                std::vector<double> values;
                for (std::size_t k = 0; k < row.count; ++k)
                    values.push_back(k == at ? odd : gen.real());
                RecordWriter byRow, byValue;
                std::vector<FValue> list;
                byRow.start(compiled);
                byValue.start(compiled);
                // The reals between the texts in one call each.
                std::size_t first = 0;
                for (std::size_t k = 0; k <= row.count; ++k) {
                    if (k < row.count && !text[k]) continue;
                    byRow.reals(values.data() + first, k - first);
                    if (k < row.count) byRow << "x";
                    first = k + 1;
                }
                for (std::size_t k = 0; k < row.count; ++k) {
                    if (text[k]) {
                        byValue << "x";
                        list.emplace_back(std::string("x"));
                    } else {
                        byValue << values[k];
                        list.emplace_back(values[k]);
                    }
                }
                const std::vector<std::string> records = byRow.finish().records();
                ASSERT_EQ(records, byValue.finish().records())
                    << row.format << ", break " << zc::numberText(odd) << " at " << at;
                ASSERT_EQ(records, formatRecords(row.format, list))
                    << row.format << ", break " << zc::numberText(odd) << " at " << at;
            }
        }
    }
}

// The value that a read of a field's text gives: its number after the
// leading blanks, by the one decimal parser.
std::optional<double> fieldValue(std::string_view field) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    return platform::parsePlainDecimal(field.substr(first), false);
}

// The same double, a zero with its sign.
bool sameDouble(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// One field written with rounded(): the record that the interpreter writes,
// and READ the value of the field's text, a literal of the same digits, when
// the text is a number after a blank; each record and value derived by
// hand. A tie or a value just beyond one rounds up across a digit, values
// that round to zero from below read as +0 (no "-" is written), and
// asterisks, a number that fills its field (which would join the field
// before), a dropped leading zero, and fields off the short path (too many
// decimals, too many digits, not finite, an integer in an F field, a real in
// an I field) leave READ alone and allRead() false.
TEST(CompiledFormat, RoundedHandsBackTheValueOfTheFieldsText) {
    struct Case {
        const char* format;
        FValue value;
        std::string record;
        std::optional<double> read;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"(F10.3)", 2.0005, "     2.001", 2.001},     // 2.00050000000000017 rounds up
        {"(F10.3)", 9.9995, "     9.999", 9.999},     // 9.99949999999999939 rounds down
        {"(F10.3)", 0.99951, "     1.000", 1.0},      // up across a digit
        {"(F7.3)", 9.99951, " 10.000", 10.0},         // up across a digit, one column left
        {"(F6.3)", 9.99951, "10.000", std::nullopt},  // up across a digit into the last column
        {"(F10.3)", -0.0, "     0.000", 0.0},
        {"(F10.3)", -0.0004, "     0.000", 0.0},
        {"(F10.3)", -0.0005, "    -0.001", -0.001},  // -0.000500000000000000010 rounds away
        {"(F7.3)", -0.5, " -0.500", -0.5},
        {"(F6.3)", -0.5, "-0.500", std::nullopt},
        {"(F10.3)", -12345.678, "-12345.678", std::nullopt},
        {"(F6.3)", 123.4564, "******", std::nullopt},
        {"(F10.3)", 1e6, "**********", std::nullopt},
        {"(F4.3)", 0.5, ".500", std::nullopt},
        {"(F12.8)", 1.0 / 3.0, "  0.33333333", 0.33333333},
        {"(F12.8)", 0.1, "  0.10000000", 0.1},
        {"(F5.0)", 2.5, "   3.", 3.0},
        {"(F5.0)", -0.4, "   0.", 0.0},
        {"(F13.9)", 0.5, "  0.500000000", std::nullopt},
        {"(F20.3)", 5e9, "      5000000000.000", std::nullopt},
        {"(F10.3)", nan, "       NaN", std::nullopt},
        {"(F6.1)", 3LL, "   3.0", std::nullopt},
        {"(I4)", 2.5, "   3", std::nullopt},
        {"(I3)", 7LL, "  7", 7.0},
        {"(I3)", -9LL, " -9", -9.0},
        {"(I3)", 99LL, " 99", 99.0},
        {"(I3.2)", 5LL, " 05", 5.0},
        {"(I3)", 100LL, "100", std::nullopt},
        {"(I3)", -10LL, "-10", std::nullopt},
        {"(I3)", 1000LL, "***", std::nullopt},
        {"(I2.0)", 0LL, "  ", std::nullopt},
    };
    RecordWriter writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " '" + c.record + "'");
        const CompiledFormat compiled(c.format);
        const double untouched = 12345.0;
        double read = untouched;
        int readInteger = 12345;
        writer.start(compiled);
        if (auto i = std::get_if<long long>(&c.value))
            writer.rounded(static_cast<int>(*i), readInteger);
        else
            writer.rounded(std::get<double>(c.value), read);
        writer.finish();
        ASSERT_EQ(writer.records(), formatRecords(c.format, {c.value}));
        EXPECT_EQ(writer.front(), c.record);
        EXPECT_EQ(writer.allRead(), c.read.has_value());
        if (std::holds_alternative<long long>(c.value)) {
            EXPECT_EQ(readInteger, c.read ? static_cast<int>(*c.read) : 12345);
            continue;
        }
        EXPECT_TRUE(sameDouble(read, c.read.value_or(untouched))) << read;
        if (c.read) {
            const std::optional<double> parsed = fieldValue(writer.front());
            ASSERT_TRUE(parsed);
            EXPECT_TRUE(sameDouble(read, *parsed));
        }
    }

    // allRead() covers every value since start(): one field that is not
    // read spoils the record's, and the next start() begins again.
    const CompiledFormat three("(3F7.3)");
    double a = 0, b = 0, c = 0;
    EXPECT_FALSE(writer.start(three).rounded(1.0, a).rounded(-10.0, b).rounded(2.0, c).allRead());
    EXPECT_EQ(c, 2.0);
    EXPECT_TRUE(writer.start(three).rounded(1.0, a).rounded(-0.25, b).rounded(2.0, c).allRead());
    EXPECT_EQ(b, -0.25);
}

// Values of every sort in the F fields of the comfort records and beyond:
// rounded() writes what the interpreter writes, and the value it hands back
// is the parse of the field's text. Every field whose text is a number after
// a blank is handed back for values below 10, which every one of these
// fields edits on its short path.
TEST(CompiledFormat, RoundedValuesAreTheParseOfTheText) {
    Values gen(271828);
    RecordWriter writer;
    for (const char* format :
         {"(F10.3)", "(F7.3)", "(F6.3)", "(F8.2)", "(F12.8)", "(F5.0)", "(F3.1)", "(F32.8)"}) {
        const CompiledFormat compiled(format);
        for (int k = 0; k < 3000; ++k) {
            const double v = gen.real();
            double read = 0.0;
            writer.start(compiled).rounded(v, read).finish();
            const std::string_view text = writer.front();
            ASSERT_EQ(writer.records(), formatRecords(format, {v})) << format << " " << v;
            if (writer.allRead()) {
                const std::optional<double> parsed = fieldValue(text);
                ASSERT_TRUE(text[0] == ' ' && parsed) << format << " '" << text << "'";
                ASSERT_TRUE(sameDouble(read, *parsed)) << format << " '" << text << "' " << read;
            } else if (std::fabs(v) < 10.0) {
                ASSERT_NE(text[0], ' ') << format << " " << v;
            }
        }
    }
}

// A run of rounded() values is the single rounded() one after another: the
// same records, the same values handed back (the others left alone) and the
// same allRead(), for runs that a format used again restarts, that cross
// literals and positions, change decimals, reach an I field or a field off
// the short path, and hold values that give asterisks, full fields, a
// dropped leading zero or no short edit at all.
TEST(CompiledFormat, RoundedRunsAreTheSingleRoundedOneAfterAnother) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {2.0005,   -0.0,   -0.0004,   9.99951, 0.5,     -12345.678,
                                        123.4564, 1e6,    nan,       1e15,    -0.5,    5e9,
                                        0.25,     -7.125, 1.0 / 3.0, 0.0,     99.9996, -0.0005};
    const double untouched = 4242.0;
    RecordWriter run, single;
    for (const char* format : {"(2F10.3,F6.3)", "(F7.3,'|',F7.3,2X,F10.3)", "(F4.3,F6.1,F12.8)",
                               "(F10.3,F7.2,I3,F20.3,F5.0)", "(3F7.3)", "(F6.3,:,'end')"}) {
        const CompiledFormat compiled(format);
        for (std::size_t first = 0; first < values.size(); ++first) {
            SCOPED_TRACE(std::string(format) + " from value " + std::to_string(first));
            const std::size_t n = values.size() - first;
            std::vector<double> a(n, untouched), b(n, untouched);
            // A single value before the run, so that runs start within records too.
            double ra = untouched, rb = untouched;
            run.start(compiled).rounded(0.125, ra).rounded(values.data() + first, a.data(), n);
            single.start(compiled).rounded(0.125, rb);
            for (std::size_t i = 0; i < n; ++i) single.rounded(values[first + i], b[i]);
            run.finish();
            single.finish();
            ASSERT_EQ(run.records(), single.records());
            EXPECT_EQ(run.text(), single.text());
            EXPECT_EQ(run.allRead(), single.allRead());
            EXPECT_TRUE(sameDouble(ra, rb));
            for (std::size_t i = 0; i < n; ++i)
                EXPECT_TRUE(sameDouble(a[i], b[i])) << i << ": " << a[i] << " against " << b[i];
        }
    }
}

TEST(CompiledFormat, RefusesWhatTheInterpreterRefuses) {
    for (const char* bad : {"(I5", "(Q5)", "(G10.3)", "(F5)", "(A0)", "(2/)"}) {
        EXPECT_THROW(CompiledFormat{bad}, FormatError) << bad;
        EXPECT_THROW(formatRecords(bad, {}), FormatError) << bad;
    }
    RecordWriter w;
    const CompiledFormat number("(I5)"), text("(A5)"), none("('only text')");
    EXPECT_THROW(w.start(number) << "text", FormatError);
    EXPECT_THROW(w.start(text) << 1, FormatError);
    EXPECT_THROW(w.start(none) << 1, FormatError);
    try {
        w.start(number) << 1 << "x";
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Format \"(I5)\": value 2 is a text for an I field");
    }
    // A format too long to unroll is refused, the interpreter still takes it.
    EXPECT_THROW(CompiledFormat{"(1000(1000(I2)))"}, FormatError);
}

}  // namespace
