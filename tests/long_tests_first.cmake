# Read by ctest in every suite's folder after the suite's tests are found. The tests that take
# longest start first: with only a few cores, one of them started last would run on alone while
# the others sit idle. Only the order changes; a name a folder does not hold is passed over.
# Each name with its cost, the seconds it took in the slower of the two passes (normal or
# sanitizer) on a loaded machine: only their order counts. Rewrite it from a run's times when
# the longest tests change (a test missing here runs after every one listed). A name "<Suite>.*"
# is the sanitizer pass's batch of a suite's other tests (tests/gtest_batches.cmake).
set(qv7_long_tests
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/2 115
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/two_crossings 106
    GeneratedCrossings.HostAnswersAreAcceptedByTheirSumAndTheAnalysisBand 83
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/3 59
    VerificationRunTest.AmbientSettingsChangeNoStoredCaseResult 55
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/AOP_crossings 52
    BrokenBackDrownedRunoutFoundTest.ThePipesHeadwaterIsTheCrossingsUnderEveryOption 48
    BrokenBackCrownReachFoundTest.FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption 44
    ProfileRerunStateTest.AnAnalysisAfterProfileRerunsIsTheFirstAnalysis 40
    OptimizeBarrelTest.AWholeSearchAndASizeThatPassesAtOnce 33
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/0 32
    FullReportRun.TwoConcurrentRunsOfOneProjectEachWriteTheWholeDocument 30
    BrokenBackHandedHead.AFullBarrelCarriesTheLossesBelowEveryBreakAndTheRatingRises 28
    Seeds/InvariantShard.GeneratedCrossingsKeepEveryInvariantButTheListedOnes/1 27
    DatumShiftTest.HeadwatersMoveWithTheDatumAndFlowsStayInGeneratedCrossings 25
    OrderCheckTest.ADepressedInletBetweenTwoTapersKeepsItsFlowInAFoundCrossing 25
    crossing_known_deviations 25
    StaleRatingRowFoundTest.EveryRowBalancesOnCulvertFlowsThatMeetItsHeadwater 24
    OpenRunSaveModesTest.WithPicturesGivesTheSameProjectAndResultFiles 23
    BrokenBackLevelRunoutFoundTest.FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption 22
    BrokenBackUsuRowTailwaterFoundTest.TheCulvertsHeadwaterRisesOnTheRowsTailwater 22
    FullReportRun.EveryWorkbookPrintsWholeAtEightPointsPicturesIncluded 19
    ProfileRerunBlockTest.ARerunLeavesEveryMemberOfTheBlockButThePlotsOwn 18
    installed_tree 18
    BrokenBackUsuRunoutFoundTest.TheCulvertsRatingRisesAndTheLinksFlowBalances 16
    UsuFullReachFoundTest.FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption 16
    OpenRunSaveStateTest.ASecondPassOverAnEmbeddedBarrelChangesNothing 14
    TableKill.EveryFileIsOldOrNewWholeAfterAKillAndTheNextRunCompletesIt 13
    BrokenBackLevelRunoutFoundTest.TheCulvertRunsFullAcrossItsRunoutsHandOvers 12
    DeviationHandChecks.outlet_control_check 12
    Projects/HostFlowAccuracy.EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand/one_pipe 12
    AopAlignGalleryTest.TheShearSearchRunsToItsEndWithTheRealTimer 11
    DeviationHandChecks.flow_split_check 11
    OvertoppingPointFoundTest.LiesBetweenTheRowsUnderAndOverTheCrestInFoundCrossings 11
    BrokenBackHandedHead.TheHeadwaterRisesWithTheTailwaterWhereTheRunoutCountsAsSubmerged 11
    ResultKill.ResultFilesAreAlwaysAllOldOrAllNewAndWhole 11
    BrokenBackDrownedRating.AFullBarrelCarriesEverySegmentsLossesOnBothSidesOfTheSwitch 10
    ProfileRerunTest.EachCulvertsProfileKeepsTheCrossingHeadwaters 10
    UsuSwitchFoundTest.HeadwaterRisesWhereTheOutletFillsUnderEveryOption 10
    BrokenBackPressureFoundTest.AFilledBarrelLosesByFrictionUnderEveryOptionInAFoundCrossing 9
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/two_crossings 9
    ShapeTables.MatchTheirScript 9
    FullReportRun.ALinkOrAFileInTheWayIsLeftAloneWithStatusThree 8
    FullReportRun.AMissingProjectIsStatusTwoAndAFailedScriptOrReportProgramStatusThree 8
    LayerOrder.NoIncludeCycleInsideALayer 8
    Projects/HostFlowAccuracy.HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand/AOP_crossings 8
    StoredBarrelSearch.EndsOnTheSmallestBarrelThatMeetsTheCriteria 8
    WizardKeysTest.TabCommitsAndMovesWithoutOpeningAList 8
    WizardKeysTest.TheReachDataGridKeepsWhatIsTypedWithEnter 8
    AopReportDocuments.TheExamplesSectionsBecomeADocumentWithTheFourSlicePlots 7
    Format.TheTreeFollowsItsStyle 7
    FullReportRun.BothExamplesPrintEveryWordWholeAndNumberEveryPage 7
    FullReportRun.* 24
    AlignPageTest.* 22
    SealingCrownFoundTest.* 21
    TaperedSealedInletFoundTest.* 20
    OptimizeBarrelTest.* 13
    GradationPagesTest.* 11
    ExitLossSwitch.* 10
    WizardTest.* 9
    Units/ResultTablesAgree.* 9
    BrokenBackDrownedRunoutFoundTest.* 7
    CommandLineTable.* 7
)
if(qv7_long_tests_only)
  return()  # tests/gtest_batches.cmake reads the names only
endif()
while(qv7_long_tests)
  list(POP_FRONT qv7_long_tests name cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endwhile()
