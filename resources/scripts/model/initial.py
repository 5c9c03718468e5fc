# Run in front of every model script: the module search-path helper and the kernel's classes.
import sys


def GKAlreadyInPath(paths, folder):
    """True when folder is already one of the module search paths."""
    return folder in paths


from VRXKernel import *

# What the script runs on: the active model, the target object and the list of objects.
model = GKSystem.getSystem().getActiveModel()
target = GKSystem.getSystem().getActiveTarget()
selection = GKSystem.getSystem().getActiveSelection()
