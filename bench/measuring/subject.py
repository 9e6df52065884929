"""A program to measure: its key and label in the tables, its command and window title, whether its window
must be shaped and whether it counts from the start."""


class Subject:
    def __init__(self, key, label, title, command, env=None, shaped=False, counting=False):
        self.key, self.label, self.title, self.command = key, label, title, command
        self.env = env or {}
        self.shaped = shaped
        self.counting = counting  # counts from the start, so its drawing never goes quiet
