#pragma once

struct TMediumInfo;

// Deleting a medium reaches every table that refers to it, so it sits above
// the media model, the lending data and the layouts.

// Deletes the medium's rows (details, print queues, lending rows, its
// "TVX2-Medien" row) as one transaction, then takes it out of both lists,
// frees it and sets the variable to nullptr. The caller takes it out of its
// location's and project's lists first and deals with its recordings.
void DeleteMedium(TMediumInfo *&medium);
