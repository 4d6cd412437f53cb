// The page defaults every document starts from, before its own styles.
#include "HtmlPage.h"

// The word extern is needed: a const array is otherwise local to its source file, and the
// declaration in HtmlPage.cpp would not link. Context() there loads the text once for all pages.
// Order matters among rules of equal weight: table and li are block in the first rule and get
// their own display further down, so those lines must stay below it. Sizes in em follow the page's
// font.
extern const char kHtmlMasterCss[] = R"css(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, li, table, form, center, pre, blockquote, address, hr { display: block; }
head, style, script, title, meta, link, base { display: none; }
body { margin: 8px; line-height: 1.4; }
p { margin-top: 0.5em; margin-bottom: 0.5em; }
h1 { font-size: 1.6em; font-weight: bold; margin: 0.6em 0; }
h2 { font-size: 1.4em; font-weight: bold; margin: 0.6em 0; }
h3 { font-size: 1.2em; font-weight: bold; margin: 0.5em 0; }
h4, h5, h6 { font-weight: bold; margin: 0.5em 0; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a { color: #0B57B8; text-decoration: underline; cursor: pointer; }
ul, ol { margin: 0.4em 0; padding-left: 2em; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 2px 6px; vertical-align: middle; }
center { text-align: center; }
pre { white-space: pre; }
blockquote { margin: 0.5em 2em; }
hr { border-top: 1px solid #C0C0C0; margin: 0.5em 0; }
img { display: inline-block; }
br { display: block; }
span, font, small, big, sub, sup, label { display: inline; }
)css";
