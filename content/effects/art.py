#!/usr/bin/env python3
"""The level effects' drawings as SVG: the coins' spin sheets, the message banners and the trophy
frame with its glow. Usage: art.py <folder>; one <name>.svg per picture."""
import os
import sys

# A coin turns in four frames: its face narrows to the edge and widens again.
COIN = 24
COIN_WIDTHS = (22, 15, 5, 15)
METALS = {
    # face, rim, shine
    "silver": ("#d6dbe2", "#848d9a", "#ffffff"),
    "gold": ("#f7c948", "#b07d12", "#fff3c4"),
}

# Message banners: the words are part of the picture.
MESSAGES = {
    "level_up": ("Level up!", "#3f8efc", "#1c4f9c"),
    "goal": ("Goal reached!", "#3bb273", "#1d6b42"),
    "expert": ("Expert!", "#e4572e", "#8f2d12"),
}
BANNER_W, BANNER_H = 360, 88


def coin_sheet(face, rim, shine):
    frames = []
    for i, width in enumerate(COIN_WIDTHS):
        cx = i * COIN + COIN / 2
        rx = width / 2
        frames.append(
            f'<ellipse cx="{cx}" cy="12" rx="{rx}" ry="11" fill="{face}" stroke="{rim}" stroke-width="2"/>'
        )
        if width > 10:
            frames.append(
                f'<ellipse cx="{cx}" cy="12" rx="{rx * 0.55:.2f}" ry="6.5" fill="none" stroke="{rim}" stroke-width="1.2"/>'
            )
            frames.append(f'<ellipse cx="{cx - rx * 0.35:.2f}" cy="7" rx="{rx * 0.2:.2f}" ry="2" fill="{shine}"/>')
    body = "\n  ".join(frames)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{COIN * len(COIN_WIDTHS)}" height="{COIN}">\n  {body}\n</svg>\n'
    )


def banner(text, light, dark):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{BANNER_W}" height="{BANNER_H}">
  <rect x="4" y="8" width="{BANNER_W - 8}" height="{BANNER_H - 12}" rx="22" fill="#000000" fill-opacity="0.25"/>
  <rect x="2" y="2" width="{BANNER_W - 8}" height="{BANNER_H - 12}" rx="22" fill="{light}" stroke="{dark}" stroke-width="4"/>
  <rect x="14" y="10" width="{BANNER_W - 32}" height="18" rx="9" fill="#ffffff" fill-opacity="0.3"/>
  <text x="{BANNER_W / 2 - 2}" y="{BANNER_H / 2 + 8}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold"
        font-size="36" fill="#ffffff" stroke="{dark}" stroke-width="2">{text}</text>
</svg>
"""


TROPHY = """<svg xmlns="http://www.w3.org/2000/svg" width="220" height="220">
  <defs>
    <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#fff6c8" stop-opacity="0.95"/>
      <stop offset="0.55" stop-color="#ffd54a" stop-opacity="0.45"/>
      <stop offset="1" stop-color="#ffb300" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <circle cx="110" cy="110" r="108" fill="url(#glow)"/>
  <circle cx="110" cy="104" r="70" fill="#7a4b12" stroke="#f7c948" stroke-width="8"/>
  <path d="M80 62 H140 V92 C140 116 126 128 110 128 C94 128 80 116 80 92 Z" fill="#f7c948" stroke="#b07d12" stroke-width="3"/>
  <path d="M80 70 C62 70 62 98 84 104" fill="none" stroke="#f7c948" stroke-width="6"/>
  <path d="M140 70 C158 70 158 98 136 104" fill="none" stroke="#f7c948" stroke-width="6"/>
  <rect x="104" y="128" width="12" height="14" fill="#f7c948" stroke="#b07d12" stroke-width="2"/>
  <rect x="90" y="142" width="40" height="10" rx="3" fill="#f7c948" stroke="#b07d12" stroke-width="2"/>
  <path d="M92 70 C92 92 96 104 104 112" fill="none" stroke="#fff3c4" stroke-width="4" stroke-linecap="round"/>
</svg>
"""


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pictures = {f"coin_{metal}": coin_sheet(*colours) for metal, colours in METALS.items()}
    pictures.update({f"message_{name}": banner(*style) for name, style in MESSAGES.items()})
    pictures["trophy_frame"] = TROPHY
    for name, svg in pictures.items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
