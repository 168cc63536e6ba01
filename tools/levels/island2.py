"""Island 2."""


def levels():
    return []
