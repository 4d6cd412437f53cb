/*
 * Turns a compact list of built-in functions, written in UTF-8, into the fixed-size GBK entries
 * that names are looked up in. The row helpers fill in one routine pointer per row, BuildTable
 * copies and converts each row once, and FuncTable hands out the finished array, which ends with
 * an entry whose name is empty. FindFunc walks that array up to the empty name, while FuncCount
 * measures the source list. Both lists are built on first use and not changed afterwards, so entry
 * pointers stay good while the program runs.
 */
#include "FuncTable.h"

#include <strings.h>

#include <cmath>
#include <string>
#include <vector>

#include "FormulaStore.h"
#include "GbkText.h"

namespace zelkova {
namespace {

// The std math functions are overloaded, so these wrappers give each one a single double signature
// whose address fits NumberRoutine1 or NumberRoutine2. Input outside a function's domain is not
// caught here: Sqrt(-1) returns NaN.
double Sqrt(double a) { return std::sqrt(a); }
double Exp(double a) { return std::exp(a); }
double Log(double a) { return std::log(a); }
double Log10(double a) { return std::log10(a); }
double Abs(double a) { return std::fabs(a); }
double Acos(double a) { return std::acos(a); }
double Asin(double a) { return std::asin(a); }
double Atan(double a) { return std::atan(a); }
double Cos(double a) { return std::cos(a); }
double Cosh(double a) { return std::cosh(a); }
double Sin(double a) { return std::sin(a); }
double Sinh(double a) { return std::sinh(a); }
double Tan(double a) { return std::tan(a); }
double Tanh(double a) { return std::tanh(a); }
double Pow(double a, double b) { return std::pow(a, b); }
// The remainder, with the sign of the dividend; a zero divisor gives NaN, stored as empty.
double Mod(double a, double b) { return std::fmod(a, b); }
// Any comparison with NaN is false, so b is returned whenever either argument is NaN: Max(NaN, 1)
// is 1, but Max(1, NaN) is NaN. Min behaves the same way.
double Max(double a, double b) { return a > b ? a : b; }
double Min(double a, double b) { return a < b ? a : b; }

// One row as written in the source, before conversion. Exactly one of the three routine pointers
// is set by the helpers below. They fill the fields by position, so a reordered or inserted field
// must be matched in each helper.
struct Row {
  int category;
  const char* name;
  const char* title;  // UTF-8
  const char* signature;
  const char* help;   // UTF-8: the description; usage follows after "|" when given
  SeriesRoutine series;
  NumberRoutine1 number1;
  NumberRoutine2 number2;
  bool emptyOnNaN;
  // Has a default so that the helpers can leave it out; PerBar is what turns it on.
  bool numbersPerBar = false;
};

// A real function rather than a null pointer, so rows that carry it still have their series
// routine set, and are found and counted like the others.
constexpr SeriesRoutine kNone = series::Nothing;

// A row computed over the whole series. The signature gives the result letter first, then one
// letter per parameter: SMA's "2200" means a result, the series X, and the numbers N and M, which
// are read from their first value only.
Row S(int cat, const char* name, const char* title, const char* sig, const char* help, SeriesRoutine fn) {
  return Row{cat, name, title, sig, help, fn, nullptr, nullptr, false};
}
// A per-bar function of one argument; category and signature are fixed, so the row gives only
// texts and routine.
Row N1(const char* name, const char* title, const char* help, NumberRoutine1 fn) {
  return Row{2, name, title, "20", help, nullptr, fn, nullptr, false};
}
// The two-argument counterpart. FMOD and MOD pass true for emptyOnNaN because a zero divisor makes
// fmod return NaN, as in MOD(5,0); the other rows leave it off.
Row N2(const char* name, const char* title, const char* help, NumberRoutine2 fn, bool emptyOnNaN = false) {
  return Row{2, name, title, "200", help, nullptr, nullptr, fn, emptyOnNaN};
}

// Takes and returns the row by value so that it can wrap a helper call inside the list, as the DMA
// row does.
Row PerBar(Row r) {
  r.numbersPerBar = true;
  return r;
}

// Order matters when a name occurs twice, since FindFunc returns the first match. Short names such
// as O and C are rows of their own that share a routine with OPEN and CLOSE. The local static is
// initialised once, even when several threads make the first call together.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      S(0, "OPEN", "开盘价", "2", "返回该周期开盘价\r\n用法: \r\nOPEN", quote::Open),
      S(0, "O", "开盘价", "2", "返回该周期开盘价|O", quote::Open),
      S(0, "VOL", "成交量", "2", "返回该周期成交量|VOL", quote::Vol),
      S(0, "V", "成交量", "2", "返回该周期成交量|V", quote::Vol),
      S(0, "AMOUNT", "成交金额", "2", "返回该周期成交金额|AMOUNT", quote::Amount),
      S(0, "HIGH", "最高价", "2", "返回该周期最高价|HIGH", quote::High),
      S(0, "H", "最高价", "2", "返回该周期最高价|H", quote::High),
      S(0, "CLOSE", "收盘价", "2", "返回该周期收盘价|CLOSE", quote::Close),
      S(0, "C", "收盘价", "2", "返回该周期收盘价|C", quote::Close),
      S(0, "LOW", "最低价", "2", "返回该周期最低价|LOW", quote::Low),
      S(0, "L", "最低价", "2", "返回该周期最低价|L", quote::Low),
      S(0, "ADVANCE", "上涨家数", "2", "返回该周期上涨家数|ADVANCE", kNone),
      S(0, "DECLINE", "下跌家数", "2", "返回该周期下跌家数|DECLINE", kNone),
      S(0, "VOLINSTK", "持仓量", "2", "返回该周期持仓量|VOLINSTK", kNone),
      S(0, "QHJSJ", "结算价", "2", "返回该周期结算价|QHJSJ", kNone),
      S(1, "PERIOD", "周期类型", "2", "返回周期类型|PERIOD", kNone),
      S(1, "DATE", "日期", "2", "返回该周期的日期|DATE", kNone),
      S(1, "TIME", "时间（时分）", "2", "返回该周期的时分|TIME", kNone),
      S(1, "TIME2", "时间（时分秒）", "2", "返回该周期的时分秒|TIME2", kNone),
      S(1, "YEAR", "年份", "2", "返回该周期的年份|YEAR", kNone),
      S(1, "MONTH", "月份", "2", "返回该周期的月份|MONTH", kNone),
      S(1, "WEEKOFYEAR", "年内星期", "2", "返回该周期是一年中的第几周|WEEKOFYEAR", kNone),
      S(1, "WEEKDAY", "星期", "2", "返回该周期是星期几|WEEKDAY", kNone),
      S(1, "DAY", "日", "2", "返回该周期的日|DAY", kNone),
      S(1, "HOUR", "小时", "2", "返回该周期的小时|HOUR", kNone),
      S(1, "MINUTE", "分钟", "2", "返回该周期的分钟|MINUTE", kNone),
      S(1, "FROMOPEN", "当前离开盘分钟数", "2", "返回当前时刻离开盘的分钟数|FROMOPEN", kNone),
      S(1, "TOTALFZNUM", "总分钟数", "2", "返回一天的交易总分钟数|TOTALFZNUM", kNone),
      S(1, "DATETODAY", "转换天数", "2", "返回日期对应的天数|DATETODAY", kNone),
      S(1, "DAYTODAY", "转换日期", "2", "返回天数对应的日期|DAYTODAY", kNone),
      S(1, "TIMETOSEC", "当前描述", "2", "返回时间对应的秒数|TIMETOSEC", kNone),
      S(1, "SECTOTIME", "转换时间", "2", "返回秒数对应的时间|SECTOTIME", kNone),
      N1("SQRT", "开方", "求开方|SQRT(X)", Sqrt),
      N1("EXP", "求幂", "求e的X次幂|EXP(X)", Exp),
      N1("LOG", "自然对数", "求自然对数|LOG(X)", Log),
      N1("LN", "自然对数", "求自然对数|LN(X)", Log),
      N1("LOG10", "10的对数", "求以10为底的对数|LOG10(X)", Log10),
      N1("ABS", "绝对值", "求绝对值|ABS(X)", Abs),
      N1("ACOS", "反余弦", "求反余弦值|ACOS(X)", Acos),
      N1("ASIN", "反正弦", "求反正弦值|ASIN(X)", Asin),
      N1("ATAN", "反正切", "求反正切值|ATAN(X)", Atan),
      N1("COS", "余弦", "求余弦值|COS(X)", Cos),
      N1("COSH", "COSH", "求双曲余弦值|COSH(X)", Cosh),
      N1("SIN", "正弦", "求正弦值|SIN(X)", Sin),
      N1("SINH", "SINH", "求双曲正弦值|SINH(X)", Sinh),
      N1("TAN", "正切", "求正切值|TAN(X)", Tan),
      N1("TANH", "TANH", "求双曲正切值|TANH(X)", Tanh),
      N2("POW", "乘幂", "求A的B次幂|POW(A,B)", Pow),
      N2("FMOD", "取模", "求A除以B的余数|FMOD(A,B)", Mod, true),
      N2("MOD", "取模", "求A除以B的余数|MOD(A,B)", Mod, true),
      N2("MAX", "取较大值", "求A和B中的较大值|MAX(A,B)", Max),
      N2("MIN", "取较小值", "求A和B中的较小值|MIN(A,B)", Min),
      S(3, "AVEDEV", "平均绝对方差", "220", "求N周期内X的平均绝对偏差|AVEDEV(X,N)", series::AVEDEV),
      S(3, "DEVSQ", "数据偏差平方和", "200", "求N周期内X的数据偏差平方和|DEVSQ(X,N)", kNone),
      S(3, "FORCAST", "线性回归预测值", "220", "求N周期内X的线性回归预测值|FORCAST(X,N)", kNone),
      S(3, "SLOPE", "线性回归斜率", "200", "求N周期内X的线性回归斜率|SLOPE(X,N)", kNone),
      S(3, "STD", "估算标准差", "200", "求N周期内X的标准差|STD(X,N)", series::STD),
      S(3, "STDP", "总体标准差", "220", "求N周期内X的总体标准差|STDP(X,N)", kNone),
      S(3, "VAR", "估算样本方差", "200", "求N周期内X的样本方差|VAR(X,N)", kNone),
      S(3, "VARP", "总体样本方差", "220", "求N周期内X的总体样本方差|VARP(X,N)", kNone),
      S(3, "COVAR", "协方差", "200", "求N周期内X的协方差|COVAR(X,N)", kNone),
      S(3, "RELATE", "相关系数", "220", "求N周期内X的相关系数|RELATE(X,N)", kNone),
      S(3, "BETA", "Beta系数", "200", "求N周期内X的Beta系数|BETA(X,N)", kNone),
      S(3, "BETAEX", "相关放大系数", "220", "求N周期内X的相关放大系数|BETAEX(X,N)", kNone),
      S(8, "SMA", "累积平均", "2200",
        "返回累积平均\r\n用法:\r\nSMA(X,N,M):X的M日累积平均,M为权重,如Y=(X*M+Y'*(N-M))/N", series::SMA),
      S(8, "MA", "简单移动平均", "220", "返回简单移动平均|MA(X,N):X的N日简单移动平均", series::MA),
      S(8, "EXPMA", "加权移动平均", "220", "返回指数加权移动平均|EXPMA(X,N):X的N日指数移动平均", series::EXPMA),
      S(8, "EMA", "异同移动平均", "220", "返回指数移动平均|EMA(X,N):X的N日指数移动平均", series::EMA),
      S(8, "MEMA", "平滑移动平均", "220", "返回平滑移动平均|MEMA(X,N):X的N日平滑移动平均", series::MEMA),
      S(8, "EXPMEMA", "加权平滑平均", "220", "返回指数平滑移动平均|EXPMEMA(X,N):X的N日指数平滑移动平均", series::EXPMEMA),
      // DMA's smoothing factor may be a series (VOL/CAPITAL): it is read at every bar.
      PerBar(S(8, "DMA", "动态移动平均", "220",
        "求动态移动平均.\r\n用法:\r\n DMA(X,A),求X的动态移动平均.\r\n算法: 若Y=DMA(X,A)则 Y=A*X+(1-A)*Y',"
        "其中Y'表示上一周期Y值,A必须小于1.\r\n例如:DMA(CLOSE,VOL/CAPITAL)表示求以换手率作平滑因子的平均价",
        series::DMA)),
      S(8, "BACKSET", "向前赋值", "220", "将当前位置到若干周期前的数据设为1|BACKSET(X,N):若X非0,则将当前位置到N周期前的数值设为1",
        series::BACKSET),
      S(8, "BARSCOUNT", "有效数据周期数", "22", "求总的周期数|BARSCOUNT(X):第一个有效数据到当前的周期数", series::BARSCOUNT),
      S(8, "BARSLAST", "上一条件成立位置", "22", "上一次条件成立到当前的周期数|BARSLAST(X):上一次X不为0到现在的周期数",
        series::BARSLAST),
      S(8, "BARSSINCE", "第一个条件成立位置", "22", "第一个条件成立到当前的周期数|BARSSINCE(X):第一次X不为0到现在的周期数",
        series::BARSSINCE),
      S(8, "COUNT", "统计总数", "220",
        "统计满足条件的周期数.\r\n用法:COUNT(X,N),统计N周期中满足X条件的周期数,若N=0则从第一个有效值开始.\r\n"
        "例如:COUNT(CLOSE>OPEN,20)表示统计20周期内收阳的周期数",
        series::COUNT),
      S(8, "HHV", "最高值", "220", "求最高值|HHV(X,N):求N周期内X最高值,N=0则从第一个有效值开始", series::HHV),
      S(8, "HHVBARS", "上一高点位置", "220", "求上一高点到当前的周期数|HHVBARS(X,N):求N周期内X最高值到当前周期数",
        series::HHVBARS),
      S(8, "LLV", "最低值", "220", "求最低值|LLV(X,N):求N周期内X最低值,N=0则从第一个有效值开始", series::LLV),
      S(8, "LLVBARS", "上一低点位置", "220", "求上一低点到当前的周期数|LLVBARS(X,N):求N周期内X最低值到当前周期数",
        series::LLVBARS),
      S(8, "REF", "向前引用", "220", "引用若干周期前的数据|REF(X,A):引用A周期前的X值", series::REF),
      S(8, "SUM", "求和", "220", "求总和|SUM(X,N):统计N周期中X的总和,N=0则从第一个有效值开始", series::SUM),
      S(8, "SUMBARS", "累加到指定值的周期数", "222", "累加到指定值的周期数", series::SUMBARS),
      S(2, "CROSS", "上穿", "222", "两条线交叉|CROSS(A,B):表示当A从下方向上穿过B时返回1,否则返回0", series::CROSS),
      S(2, "LONGCROSS", "连续周期后上穿", "222", "两条线维持一定周期后交叉|LONGCROSS(A,B)", kNone),
      S(2, "UPNDAY", "连涨", "222", "返回是否连涨周期数|UPNDAY(CLOSE,M)", kNone),
      S(2, "DOWNNDAY", "连跌", "222", "返回是否连跌周期|DOWNNDAY(CLOSE,M)", kNone),
      S(2, "NDAY", "连大", "222", "返回是否持续存在X>Y|NDAY(X,Y)", kNone),
      S(2, "EXIST", "存在", "222", "是否存在|EXIST(X,N)", kNone),
      S(2, "EVERY", "一直存在", "222", "一直存在|EVERY(X,N)", kNone),
      S(2, "LAST", "持续存在", "222", "持续存在|LAST(X,A)", kNone),
      S(2, "NOT", "取反", "222", "求逻辑非|NOT(X)", kNone),
  };
  return rows;
}

std::vector<stuFuncEntry> BuildTable() {
  std::vector<stuFuncEntry> table;
  for (const Row& r : Rows()) {
    // Zeroed first, so fields start out empty and null before the row is copied in.
    stuFuncEntry e{};
    e.category = r.category;
    CopyField(e.name, sizeof e.name, r.name);
    CopyField(e.title, sizeof e.title, Gbk(r.title));
    CopyField(e.signature, sizeof e.signature, r.signature);
    std::string help = r.help;
    // The split happens while the text is still UTF-8, where the byte '|' can only be a real bar;
    // in GBK the same byte may be the second half of a character. Only the first bar counts: the
    // SQRT help becomes its description, a usage heading line, then SQRT(X). Texts without a bar,
    // like those of OPEN and SUMBARS, are kept as written.
    size_t bar = help.find('|');
    if (bar != std::string::npos) help = help.substr(0, bar) + "\r\n用法:\r\n" + help.substr(bar + 1);
    // Converted after the splice, because the inserted usage heading is a UTF-8 literal too.
    CopyField(e.help, sizeof e.help, Gbk(help.c_str()));
    e.series = r.series;
    e.number1 = r.number1;
    e.number2 = r.number2;
    e.emptyOnNaN = r.emptyOnNaN;
    e.numbersPerBar = r.numbersPerBar;
    table.push_back(e);
  }
  // The terminator FindFunc stops at; without it the walk would run off the array. The table
  // therefore holds FuncCount() + 1 entries.
  table.push_back(stuFuncEntry{});
  return table;
}

}  // namespace

// The vector is complete before its address is given out and does not grow later, so callers may
// keep pointers to entries.
const stuFuncEntry* FuncTable() {
  static const std::vector<stuFuncEntry> table = BuildTable();
  return table.data();
}

// Counts the source rows, so the terminating entry is not included.
int FuncCount() { return static_cast<int>(Rows().size()); }

const char* FuncCategoryName(int category) {
  // The position is the category number used in the rows: 0 is quotes, 3 statistics, 8 references.
  // A name added or removed here must be matched in the range check below.
  static const char* const kNames[] = {"行情函数", "时间函数", "数学函数",   "统计函数", "逻辑函数",     "指数函数",
                                       "财务函数", "动态行情", "引用函数",   "选择函数", "形态函数",     "日线统计函数",
                                       "绘图函数", "线型与颜色", "操作符", "即时行情函数"};
  // Numbers outside the list give null, so a caller has to test the result before using it as
  // text.
  if (category < 0 || category > 15) return nullptr;
  return Gbk(kNames[category]);
}

// A linear search over whole names: "ma" finds MA but not EMA. The name must not be null, since
// strcasecmp reads it.
const stuFuncEntry* FindFunc(const char* name) {
  // The empty name ends the loop before any comparison, so looking up an empty string gives null,
  // not the terminator.
  for (const stuFuncEntry* e = FuncTable(); e->name[0]; ++e)
    if (strcasecmp(e->name, name) == 0) return e;
  return nullptr;
}

}  // namespace zelkova
