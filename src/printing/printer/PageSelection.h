#pragma once

// Which pages of a list print are really printed: a page range and the
// choice of odd or even pages, set by the page-range dialog and kept for the
// whole program run. List prints announce each page with PageIsSelected and
// draw only while PageSelected is true.

// The logical page number of the list being printed; it counts skipped
// pages too.
extern int PageCounter;
// First and last page to print; 0 means not set (no limit).
extern int FromPage;
extern int ToPage;
extern bool OddPages;
extern bool EvenPages;
// The last answer of PageIsSelected.
extern bool PageSelected;

// PageCounter lies between FromPage (1 when not set) and ToPage (no limit
// when not set).
bool PageInRange();
// Reset true starts the count at page 1, else the next page; the answer is
// also kept in PageSelected.
bool PageIsSelected(bool reset);
// Whether a list print has passed the last page of the range.
bool PagesPastRange();
