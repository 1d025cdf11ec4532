#pragma once

// Installs the lending window's list print and the free-capacity search's
// print.
void InstallListPrints();
