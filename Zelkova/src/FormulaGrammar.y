/* The formula language: LALR(1), one pass. Statements take effect in the
   reduce actions; with the evaluation flag set they compute their values too. */
%code requires {
#include "ParseRecords.h"
namespace zelkova { class CQTParBase; }
}

%code {
#include <cstring>
#include "Parser.h"

#define YYINITDEPTH 100
#define YYMAXDEPTH 10000

int qtlex(QTSTYPE* value, zelkova::CQTParBase* p) { return p->Lex(*value); }

void qterror(zelkova::CQTParBase* p, const char* message) {
  if (std::strcmp(message, "memory exhausted") == 0) {
    char text[64];
    std::snprintf(text, sizeof text, "parser stack overflow (%d)", YYMAXDEPTH);
    p->SyntaxError(text);
    return;
  }
  p->SyntaxError(message);
}
}

%define api.pure full
%define api.prefix {qt}
%define api.token.prefix {TK_}
%define api.value.type {zelkova::stuParseValue}
%parse-param {zelkova::CQTParBase* p}
%lex-param {zelkova::CQTParBase* p}

%token VARNAME 257
%token FUNCNAME 258
%token FORMULANAME 259
%token RESERVED 260
%token PARAMDEF 261
%token PARAMTYPE 262
%token IF 263
%token IFN 264
%token ENTERLONG 265
%token EXITLONG 266
%token ENTERSHORT 267
%token EXITSHORT 268
%token RETURN 269
%token S_COLORRED 270
%token S_COLORBLUE 271
%token S_COLORGREEN 272
%token S_COLORCYAN 273
%token S_COLORBLACK 274
%token S_COLORMAGENTA 275
%token S_COLORBROWN 276
%token S_COLORLIGHTGRAY 277
%token S_COLORDARKGRAY 278
%token S_COLORLIGHTBLUE 279
%token S_COLORLIGHTGREEN 280
%token S_COLORLIGHTCYAN 281
%token S_COLORLIGHTRED 282
%token S_COLORLIGHTMAGENTA 283
%token S_COLORYELLOW 284
%token S_COLORWHITE 285
%token S_DEFAULTKCOLOR 286
%token S_DEFAULT 287
%token S_VOLSTICK 288
%token S_COLORSTICK 289
%token S_CIRCLEDOT 290
%token S_NODRAW 291
%token LE 292
%token GE 293
%token EQ 294
%token NE 295
%token ASSIGN 296
%token COLON 297
%token AND 298
%token OR 299
%token NUMBER 300
%token TEXT 301

%left AND OR
%left LE GE '<' '>' EQ NE
%left '+' '-'
%left '*' '/'
%left '%'
%precedence UMINUS

%start formula

%%

formula
  : %empty
  | formula assignment ';'
  | formula output ';'
  | formula paramdef ';'
  ;

paramdef
  : VARNAME define PARAMDEF '(' numbers ')' { if (!p->ParamDefine($1.var)) YYABORT; }
  | VARNAME define PARAMTYPE '(' NUMBER ')' { if (!p->ParamType($1.var, $5.number)) YYABORT; }
  ;

numbers
  : NUMBER { p->AddNumber($1.number); }
  | numbers ',' NUMBER { p->AddNumber($3.number); }
  ;

define : ASSIGN | COLON ;

assignment
  : VARNAME ASSIGN expr { if (!p->Assign($1.var, $3.value)) YYABORT; }
  ;

output
  : VARNAME COLON expr { if (!p->Output($1.var, $3.value, zelkova::kStyleDefault, 0)) YYABORT; }
  | VARNAME COLON expr ',' style { if (!p->Output($1.var, $3.value, $5.style, 1)) YYABORT; }
  | signal COLON expr { if (!p->Output($1.var, $3.value, zelkova::kStyleDefault, 2)) YYABORT; }
  | result COLON expr { if (!p->Output($1.var, $3.value, zelkova::kStyleDefault, 3)) YYABORT; }
  ;

expr
  : expr LE expr { $$.value = p->Binary('l', $1.value, $3.value); }
  | expr GE expr { $$.value = p->Binary('g', $1.value, $3.value); }
  | expr '<' expr { $$.value = p->Binary('<', $1.value, $3.value); }
  | expr '>' expr { $$.value = p->Binary('>', $1.value, $3.value); }
  | expr EQ expr { $$.value = p->Binary('=', $1.value, $3.value); }
  | expr NE expr { $$.value = p->Binary('n', $1.value, $3.value); }
  | expr AND expr { $$.value = p->Binary('&', $1.value, $3.value); }
  | expr OR expr { $$.value = p->Binary('|', $1.value, $3.value); }
  | IF '(' expr ',' expr ',' expr ')' { $$.value = p->Conditional($3.value, $5.value, $7.value); }
  | IFN '(' expr ',' expr ',' expr ')' { $$.value = p->Conditional($3.value, $7.value, $5.value); }
  | expr '+' expr { $$.value = p->Binary('+', $1.value, $3.value); }
  | expr '-' expr { $$.value = p->Binary('-', $1.value, $3.value); }
  | expr '*' expr { $$.value = p->Binary('*', $1.value, $3.value); }
  | expr '/' expr { $$.value = p->Binary('/', $1.value, $3.value); }
  | expr '%' expr { $$.value = p->Binary('%', $1.value, $3.value); }
  | '-' expr %prec UMINUS { $$.value = p->Negate($2.value); }
  | '(' expr ')' { $$.value = $2.value; }
  | NUMBER { $$.value = zelkova::NumberValue($1.number); }
  | call { $$.value = $1.value; }
  | fcall { $$.value = $1.value; }
  | VARNAME { if (!p->UseVariable($1.var, $$.value)) YYABORT; }
  ;

call
  : funcname { $$ = $1; if (!p->CallFunction($$)) YYABORT; }
  | funcname '(' args ')' { $$ = $1; if (!p->CallFunction($$)) YYABORT; }
  ;

funcname : FUNCNAME { $$ = $1; p->OpenFrame(); } ;

fcall
  : formulaname { $$ = $1; if (!p->CallFormula($$)) YYABORT; }
  | formulaname '(' args ')' { $$ = $1; if (!p->CallFormula($$)) YYABORT; }
  ;

formulaname : FORMULANAME { $$ = $1; p->OpenFrame(); } ;

args
  : %empty
  | expr { p->AddArgument($1.value); }
  | args ',' expr { p->AddArgument($3.value); }
  | TEXT { p->AddArgument(zelkova::stuValue{zelkova::kTypeText, 0, nullptr, $1.text}); }
  | args ',' TEXT { p->AddArgument(zelkova::stuValue{zelkova::kTypeText, 0, nullptr, $3.text}); }
  ;

style
  : S_COLORRED { $$.style = 270; }
  | S_COLORBLUE { $$.style = 271; }
  | S_COLORGREEN { $$.style = 272; }
  | S_COLORCYAN { $$.style = 273; }
  | S_COLORBLACK { $$.style = 274; }
  | S_COLORMAGENTA { $$.style = 275; }
  | S_COLORBROWN { $$.style = 276; }
  | S_COLORLIGHTGRAY { $$.style = 277; }
  | S_COLORDARKGRAY { $$.style = 278; }
  | S_COLORLIGHTBLUE { $$.style = 279; }
  | S_COLORLIGHTGREEN { $$.style = 280; }
  | S_COLORLIGHTCYAN { $$.style = 281; }
  | S_COLORLIGHTRED { $$.style = 282; }
  | S_COLORLIGHTMAGENTA { $$.style = 283; }
  | S_COLORYELLOW { $$.style = 284; }
  | S_COLORWHITE { $$.style = 285; }
  | S_DEFAULTKCOLOR { $$.style = 286; }
  | S_DEFAULT { $$.style = 287; }
  | S_VOLSTICK { $$.style = 288; }
  | S_COLORSTICK { $$.style = 289; }
  | S_CIRCLEDOT { $$.style = 290; }
  | S_NODRAW { $$.style = 291; }
  ;

signal
  : ENTERLONG { $$ = $1; p->SetLabel("ENTERLONG(多头买入)"); }
  | EXITLONG { $$ = $1; p->SetLabel("EXITLONG(多头卖出)"); }
  | ENTERSHORT { $$ = $1; p->SetLabel("ENTERSHORT(空头买入)"); }
  | EXITSHORT { $$ = $1; p->SetLabel("EXITSHORT(空头卖出)"); }
  ;

result : RETURN { $$ = $1; p->SetLabel("RETURN(自定义函数返回值)"); } ;

%%

namespace zelkova {
bool ParseFormula(CQTParBase* p) { return qtparse(p) == 0; }
}
