#pragma once

// Registers the lending window as view 6 of the main window.
void InstallMediaLending();
