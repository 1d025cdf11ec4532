#pragma once

// Registers the print window as view 4.
void InstallPrinting();
