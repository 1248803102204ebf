# SPDX-License-Identifier: MIT
"""Great-ellipse distance and initial bearing, exactly as distbearing computes them."""

from typing import Literal, Optional, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

Text = Union[str, bytes]

class Error(Exception):
    message: str
    index: Optional[int]
    def __init__(self, message: str, index: Optional[int] = ...) -> None: ...

class EConvertError(Error): ...
class EInvalidOp(Error): ...
class EZeroDivide(Error): ...
class EOverflow(Error): ...

@overload
def inverse(
    home_long: float, home_lat: float, remote_long: float, remote_lat: float, *,
    jobs: Optional[int] = ..., errors: Literal["raise", "nan"] = ...,
) -> Tuple[np.float64, np.float64]: ...
@overload
def inverse(
    home_long: npt.ArrayLike, home_lat: npt.ArrayLike, remote_long: npt.ArrayLike,
    remote_lat: npt.ArrayLike, *, jobs: Optional[int] = ...,
    errors: Literal["raise", "nan"] = ...,
) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
def calculate(
    home_long: Text, home_lat: Text, remote_long: Text, remote_lat: Text, *,
    decimal_separator: Optional[str] = ...,
) -> Tuple[str, str]: ...
@overload
def to_double(texts: Text, *, decimal_separator: Optional[str] = ...) -> np.float64: ...
@overload
def to_double(
    texts: npt.ArrayLike, *, decimal_separator: Optional[str] = ...,
) -> npt.NDArray[np.float64]: ...
