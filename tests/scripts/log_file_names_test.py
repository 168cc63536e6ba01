#!/usr/bin/env python3
"""Checks scripts/log_file_names.py: it lists a log line that quotes a file name or a value by
hand, or writes a file name bare, in a printf-style write or joined into a message; passes one
quoted by ceng::QuotedFileName or ceng::QuotedText and a bare value that is no file; and passes
the tree."""
import os
import subprocess
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPOSITORY, "scripts", "log_file_names.py")


def check(*paths):
    return subprocess.run([sys.executable, SCRIPT, *paths], capture_output=True, text=True, timeout=300)


class LogFileNames(unittest.TestCase):
    def test_lists_each_hand_quoted_value_and_bare_file_name_and_passes_the_rest(self):
        # (source, whether the check lists it)
        cases = [
            ('CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image \\"%s\\"\\n", file.c_str() );', True),
            # Over several lines, after a width taken from the arguments, the name found by the
            # words before it.
            ('CLog::GetSingletonPtr()->Write( "%s %*d %s: the picture \\"%s\\" "\n    "is bad\\n", warning_prefix,\n'
             '    4, n, owner.c_str(), stored.c_str() );', True),
            ('WarnLevel( source, "the recording \\"" + recordingName + "\\" is not read" );', True),
            ('CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the image %s\\n", QuotedFileName( file ).c_str() );',
             False),
            # A value that is no file, quoted by hand: a body's id holding a quote would end it.
            ('CLog::GetSingletonPtr()->Write( "%s Body \\"%s\\": no picture\\n", warning_prefix, myId.c_str() );', True),
            ('CLog::GetSingletonPtr()->Write( "%s Body %s: no picture\\n", warning_prefix, QuotedText( myId ).c_str() );',
             False),
            ('// Write( "the file \\"%s\\"", file.c_str() );', False),
            # Bare file names: by the value's last name, or by the words before it.
            ('log->Write( "%s Nothing recorded: the player\'s folder %s\\n", error_prefix, platform::DocumentsFolder().c_str() );',
             True),
            ('log->Write( "[WARNING] Cannot read the image %s: %s\\n", name.c_str(), problem.c_str() );', True),
            ('Warn( file, "its glyph sheet " + description.myImageFile + " cannot be decoded" );', True),
            # Bare values that are no file: after a colon or a parenthesis, or named as no file.
            ('log->Write( "[WARNING] Cannot read the image %s: %s\\n", QuotedFileName( name ).c_str(), problem.c_str() );',
             False),
            ('log->Write( "[ERROR] The player\'s folder %s cannot be written (%s)\\n", QuotedFileName( f ).c_str(),\n'
             '    folderLock.GetProblem().c_str() );', False),
            ('const std::string path = "data/" + file;', False),
        ]
        with tempfile.TemporaryDirectory() as scratch:
            for number, (source, listed) in enumerate(cases):
                path = os.path.join(scratch, f"case{number}.cpp")
                with open(path, "w") as file:
                    file.write("void f()\n{\n    " + source + "\n}\n")
                done = check(path)
                with self.subTest(source=source):
                    self.assertEqual(done.returncode, 1 if listed else 0, done.stdout + done.stderr)
                    self.assertEqual(f"case{number}.cpp:3:" in done.stdout, listed, done.stdout)

    def test_the_tree_quotes_every_file_name_one_way(self):
        done = check()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
