"""Island 4."""


def levels():
    return []
