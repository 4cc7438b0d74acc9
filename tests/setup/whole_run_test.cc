// Whole runs placeholder; filled below.
