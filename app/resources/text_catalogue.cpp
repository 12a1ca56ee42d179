/*
 * Holds the current language and the table that pairs each Chinese text with its English one.
 * translate() is the core: it returns its argument in Chinese and otherwise looks the text up in
 * an index built from catalogue() on first need; tr() wraps the result in a String. The language
 * is read at each call, so a change affects later lookups and not texts already handed out.
 */
#include "resources/text_catalogue.h"

#include <atomic>
#include <string_view>
#include <unordered_map>

namespace resources {

namespace {

// Atomic, so one thread may set the language while others look texts up without a lock.
std::atomic<Language> g_language{Language::c_chinese};

}  // namespace

// Built on the first call and kept, so the reference stays valid. A text that several windows use,
// such as the OK button's, needs one entry only. Placeholders such as %1 appear in both languages
// and must be kept when a translation is edited, and line breaks in the Chinese text are part of
// the key.
const std::vector<CatalogueEntry>& catalogue() {
  static const std::vector<CatalogueEntry> entries{
      // The status window, the tray icon and its menu.
      {u"QRT定时休息工具", u"QRT Break Timer"},
      {u"确定", u"OK"},
      {u"今日第一次开机至今时间：", u"Since the first start today:"},
      {u"当前工作持续时间：", u"Worked in this period:"},
      {u"距离休息剩余时间：", u"Time left until the break:"},
      {u"任务栏右键弹出的菜单", u"Menu of the taskbar icon"},
      {u"设置", u"Settings"},
      {u"退出", u"Exit"},
      {u"延时5分钟", u"Delay 5 minutes"},
      {u"延时一个预定时间", u"Delay one work period"},
      {u"关于", u"About"},
      {u"关于 kplTool(&A)...", u"&About kplTool..."},
      {u"单击这里隐藏或显示任务栏", u"Click here to hide or show the taskbar"},
      {u"已工作:", u"Worked: "},
      {u"\n距离休息:", u"\nBreak in: "},
      {u"提醒", u"Reminder"},
      {u"1分钟...", u"1 minute..."},
      {u"...！", u"...!"},
      // The rest windows.
      // The settings and about dialogs.
      {u"QRT定时休息设置", u"QRT Break Timer Settings"},
      {u"工作时间(单位：分钟):", u"Work time (minutes):"},
      {u"休息时间(单位：分钟):", u"Break time (minutes):"},
      {u"工作场所", u"Workplace"},
      {u"家", u"Home"},
      {u"公司", u"Office"},
      {u"全屏时仍然休息", u"Take breaks during full-screen programs too"},
      {u"注：程序将每隔一个工作时间后锁住电脑至一个\n休息时间，休息结束后用户方可继续操作电脑。\n"
       u"如果在休息中想退出休息，请按Ctrl+Alt+U\n来解锁。\n",
       u"Note: after each work period the program locks the\ncomputer for one break; when the break is over "
       u"you\n"
       u"can go on working. To leave a break early, press\nCtrl+Alt+U to unlock.\n"},
      {u"取消", u"Cancel"},
      {u"关于QRT定时休息工具", u"About QRT Break Timer"},
      {u"QRT定时休息工具 1.0.2 版", u"QRT Break Timer version 1.0.2"},
      {u"Quillrest 1.0.2\n到点就休息，眼睛和身体都会感谢你。",
       u"Quillrest 1.0.2\nRest when it is time: your eyes and your body will thank you."},
      {u"设置未能保存到文件 %1：\n%2\n\n新的设置在本次运行中仍然有效。",
       u"The settings could not be saved to the file %1:\n%2\n\nThe new settings still apply until the "
       u"program ends."},
      {u"找不到用户的主文件夹（HOME 无效，用户数据库中也没有），设置无处可存。",
       u"The user's home folder cannot be found (HOME is not valid and the user database has none), "
       u"so there is nowhere to keep the settings."},
      // The statistics window.
      {u"统计", u"Statistics"},
      {u"工作时间", u"Work time"},
      {u"完整休息", u"Rests taken"},
      {u"提前结束", u"Ended early"},
      {u"%1小时", u"%1 h"},
      {u"今天已工作：%1", u"Worked today: %1"},
      {u"今天：完整休息 %1 次，提前结束 %2 次，自然休息 %3 次",
       u"Today: rests taken %1, ended early %2, natural breaks %3"},
      {u"今天推迟：延时 %1 次，为全屏程序推迟 %2 次",
       u"Put off today: delays %1, for a full-screen program %2"},
      {u"历史文件 %1 已损坏，无法读取：那个月的记录显示为空。",
       u"The history file %1 is damaged and cannot be read: that month shows as empty."},
      // The second settings window.
      {u"更多设置", u"More settings"},
      {u"自然休息", u"Natural breaks"},
      {u"离开键盘和鼠标达到休息时间，即算作休息了一次。",
       u"Time away from keyboard and mouse that lasts the break time counts as a break."},
      {u"界面语言", u"Interface language"},
      {u"中文", u"Chinese"},
      {u"界面语言在下次启动时生效。", u"The interface language changes at the next start."},
      // Messages and notices.
      {u"QRT定时休息：GNOME 键盘设置", u"QRT Break Timer: GNOME keyboard settings"},
      {u"在 GNOME 的 Wayland 会话里，休息画面虽然盖住整个屏幕，\n"
       u"但只有 GNOME 允许时，本程序才能在休息期间占住键盘；\n"
       u"否则按键仍会传到其他窗口，休息也就拦不住人。",
       u"In a GNOME Wayland session the break screen covers the whole screen,\n"
       u"but the program can hold the keyboard during a break only if GNOME allows it;\n"
       u"otherwise keys still reach other windows and the break stops no one."},
      {u"同意后，本程序会修改 GNOME 的两项设置（org.gnome.mutter.wayland）：\n"
       u"打开 xwayland-allow-grabs，并在 xwayland-grab-access-rules 里\n"
       u"加上 quillrest。只对本程序放行，其他程序的规则保持不变。",
       u"If you agree, the program changes two GNOME settings (org.gnome.mutter.wayland):\n"
       u"it turns on xwayland-allow-grabs and adds quillrest to xwayland-grab-access-rules.\n"
       u"Only this program is let through; the rules for other programs stay as they are."},
      {u"不同意则什么都不改。无论同意与否，本程序都不会再问第二次。",
       u"If you decline, nothing is changed. Either way, the program will not ask again."},
      {u"同意", u"Agree"},
      {u"不同意", u"Decline"},
  };
  return entries;
}

void setLanguage(Language language) { g_language = language; }

Language language() { return g_language; }

// For example, u"退出" comes back as the same pointer in Chinese and as u"Exit" in English. The
// argument must be a terminated string, since the lookup measures its length by scanning for the
// end.
const kpl::wchar* translate(const kpl::wchar* chinese) {
  if (g_language == Language::c_chinese) return chinese;
  // Keyed by views, so texts are compared by content: the same words in a template and in the
  // catalogue match although they are separate literals. The views and pointers refer to string
  // literals, which last as long as the program, and the initialiser runs once even if threads
  // arrive together.
  static const std::unordered_map<std::u16string_view, const kpl::wchar*> english = [] {
    std::unordered_map<std::u16string_view, const kpl::wchar*> map;
    // emplace leaves an existing key alone, so of two entries with the same Chinese text the first
    // one counts.
    for (const CatalogueEntry& entry : catalogue()) map.emplace(entry.chinese, entry.english);
    return map;
  }();
  const auto found = english.find(chinese);
  // A text without an entry comes back as the caller's own pointer, so it lives only as long as
  // the caller's string does.
  return found != english.end() ? found->second : chinese;
}

// Use this for text needed at the moment of the call; templates take translate() instead, because
// they store plain pointers.
kpl::String tr(const kpl::wchar* chinese) { return kpl::String(translate(chinese)); }

}  // namespace resources
