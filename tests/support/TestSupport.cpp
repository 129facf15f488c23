namespace testsupport { int version() { return 1; } }
