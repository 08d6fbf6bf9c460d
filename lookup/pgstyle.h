#pragma once
// How a single-selection lookup dialog opens: pgSingle shows the rows only,
// pgWordSearch shows the search panel as well.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
